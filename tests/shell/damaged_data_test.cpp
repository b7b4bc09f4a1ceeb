// Damaged copies of the generated data files: each of the three collections and the two songs
// cut short at points spread over its length, and with single bytes flipped. The readers the
// game starts with take each copy: a cut file is always refused with the message of a broken
// data file that names it; a flipped byte is refused the same way or leaves files the game runs
// on. Then, once for each kind of file, the whole game at start-up: a damaged collection stops
// the start (the real runner exits with a failure status and the message), a damaged song
// stops nothing: the game plays without it, and says so in one line on standard error.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "content/game_assets.h"
#include "core/errors.h"
#include "media/asset_manifest.h"
#include "media/module_check.h"
#include "media/picture_collection.h"
#include "media/wave_collection.h"
#include "platform/headless/recording_sound.h"
#include "runner/headless_game.h"
#include "support/command_output.h"

namespace velbrix {
namespace {

namespace fs = std::filesystem;

const char* const kDataFiles[] = {"Data/Res/Res1.dxg", "Data/Res/Res3.dxg", "Data/Res/Sounds.dxw",
                                  "Data/Music/Menu.xm", "Data/Music/Race.xm"};
const char* const kSongs[] = {"Data/Music/Menu.xm", "Data/Music/Race.xm"};

bool IsSong(const std::string& file) {
  return fs::path(file).extension() == ".xm";
}

std::vector<uint8_t> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Reads the data file `file` (as laid out under Data/) at `path` as the game does at start-up,
// with the check of all the game asks of it. Empty when it is taken, else the message of the
// error.
std::string ReadAsAtStartUp(const std::string& file, const std::string& path) {
  try {
    if (file == "Data/Res/Res1.dxg" || file == "Data/Res/Res3.dxg") {
      TPictureCollection pictures;
      pictures.LoadFromFile(path);
      RequirePictures(pictures,
                      file == "Data/Res/Res1.dxg" ? MenuPictureNeeds() : RacePictureNeeds(), path);
    } else if (file == "Data/Res/Sounds.dxw") {
      TWaveCollection sounds;
      sounds.LoadFromFile(path);
      RequireSounds(sounds, SoundNeeds(), path);
    } else {
      CheckSongFile(path);
    }
  } catch (const GameError& e) {
    return e.what();
  }
  return "";
}

// Points to cut a file of `size` bytes at: inside the header, then spread over the whole file.
std::vector<size_t> CutPoints(size_t size) {
  std::set<size_t> cuts = {0, 1, 3, 9, 17, 40, 100, 300, size - 1};
  for (size_t k = 1; k < 8; ++k)
    cuts.insert(size * k / 8);
  std::set<size_t> inside;
  for (size_t c : cuts) {
    if (c < size) inside.insert(c);
  }
  return {inside.begin(), inside.end()};
}

class DamagedDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder_ = fs::path(::testing::TempDir()) /
              ("velbrix-damaged-" + std::to_string(getpid()) + "-" + info->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_ / "Data/Res");
    fs::create_directories(folder_ / "Data/Music");
  }
  void TearDown() override { fs::remove_all(folder_); }

  // A path below the data folder, by its path with slashes.
  std::string At(const std::string& path) const { return (folder_ / path).string(); }

  // The data folder with `file` replaced by `bytes` and the other files as generated.
  void Lay(const std::string& file, const std::vector<uint8_t>& bytes) {
    for (const char* f : kDataFiles) {
      fs::remove(folder_ / f);
      if (f == file) {
        std::ofstream(folder_ / f, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
      } else {
        fs::create_symlink(fs::path(VELBRIX_DATA_DIR) / f, folder_ / f);
      }
    }
  }

  // Starts the game on the folder and, when it starts, runs a few frames of its main menu and,
  // with `race`, a few of a race. Empty when all went well, else the message of the error. What
  // the game wrote on standard error goes to `said`, the songs it loaded to `songsLoaded`.
  // With `aside`, the data is read as the game reads it: the menu's pictures from before the
  // form is made, the race's pictures and the sounds while the first frame is made; `framesRun`
  // is then the frame the error came from (0: the start).
  std::string Start(bool race = false, std::string* said = nullptr,
                    std::vector<std::string>* songsLoaded = nullptr, bool aside = false,
                    int32_t* framesRun = nullptr) {
    runner::HeadlessGame game(
        {.DataDir = folder_.string(), .Fps = 85, .Seed = 1, .RealText = false});
    std::optional<MenuPicturesAhead> menuAhead;
    if (aside) {
      menuAhead.emplace(DataRoot(folder_.string()));
      game.Form->TakeMenuPictures = [&] { return menuAhead->Take(); };
    }
    game.Form->LoadRaceDataAside = aside;
    std::string error;
    ::testing::internal::CaptureStderr();
    try {
      game.Boot();
      for (int i = 0; i < 20; ++i)
        game.StepFrame();
      if (race) {
        game.Form->RemoveMainMenu();
        game.Form->StartRace();
        for (int i = 0; i < 20; ++i)
          game.StepFrame();
      }
      game.Shutdown();
    } catch (const GameError& e) {
      error = e.what();
      if (framesRun != nullptr) *framesRun = game.FrameNumber();
    }
    const std::string stderrText = ::testing::internal::GetCapturedStderr();
    if (said != nullptr) *said = stderrText;
    if (songsLoaded != nullptr) {
      for (const auto& e : game.Music.Events()) {
        if (e.What == FakeMusicLibrary::Event::Load) songsLoaded->push_back(e.Path);
      }
    }
    return error;
  }

  // The real runner on the folder for a few frames: its exit status and all it wrote.
  velbrix::testing::CommandOutput RunRunner() const {
    return velbrix::testing::RunCommand("timeout 120 " + std::string(VELBRIX_RUNNER) + " --data " +
                                        folder_.string() + " --frames 30 2>&1");
  }

  fs::path folder_;
};

TEST_F(DamagedDataTest, EveryCutFileIsRefusedWithItsName) {
  for (const char* file : kDataFiles) {
    const std::vector<uint8_t> whole = ReadBytes(fs::path(VELBRIX_DATA_DIR) / file);
    ASSERT_GT(whole.size(), 1000u) << file;
    ASSERT_EQ(ReadAsAtStartUp(file, (fs::path(VELBRIX_DATA_DIR) / file).string()), "") << file;
    for (size_t cut : CutPoints(whole.size())) {
      Lay(file, std::vector<uint8_t>(whole.begin(), whole.begin() + static_cast<long>(cut)));
      const std::string error = ReadAsAtStartUp(file, At(file));
      const bool named = error.find("\"" + At(file) + "\"") != std::string::npos;
      // A collection cut inside its first three bytes has no header to read.
      const bool header = !IsSong(file) && error == "Invalid stream format" && cut < 3;
      EXPECT_TRUE(named || header) << file << " cut at " << cut << ": \"" << error << "\"";
    }
  }
}

TEST_F(DamagedDataTest, FlippedBytesAreRefusedWithTheNameOrLeaveAGameThatRuns) {
  for (const char* file : kDataFiles) {
    const std::vector<uint8_t> whole = ReadBytes(fs::path(VELBRIX_DATA_DIR) / file);
    int refused = 0;
    for (size_t at : {size_t{0}, size_t{2}, size_t{20}, size_t{64}, whole.size() / 7,
                      whole.size() / 3, whole.size() / 2, whole.size() * 5 / 6, whole.size() - 1}) {
      SCOPED_TRACE(std::string(file) + " flipped at " + std::to_string(at));
      std::vector<uint8_t> damaged = whole;
      damaged[at] ^= 0xFF;
      Lay(file, damaged);
      const std::string error = ReadAsAtStartUp(file, At(file));
      if (!error.empty()) {
        ++refused;
        // The file is named, or the header is not one.
        const bool clear = error.find("\"" + At(file) + "\"") != std::string::npos ||
                           (!IsSong(file) && error == "Invalid stream format");
        EXPECT_TRUE(clear) << "\"" << error << "\"";
        continue;
      }
      // Taken: the game starts on it and its main menu runs.
      if (!IsSong(file)) {
        EXPECT_EQ(Start(), "");
      }
    }
    // A flip of the first byte breaks every one of these files.
    EXPECT_GE(refused, 1) << file;
  }
}

// A collection that reads well but lacks what the game draws or plays: an item left out, one
// cut into fewer patterns than are drawn, a sound that should loop and does not. The check says
// all that is wrong with the file; at start-up it stops the game at once, not in some later
// frame (at the second frame when it was read while the first was made), and the runner exits
// with the message and a failure status.
TEST_F(DamagedDataTest, ACollectionLackingWhatTheGameNeedsStopsTheStartNamingIt) {
  using PictureChange = std::function<bool(TPictureCollectionItem&)>;  // false: left out
  auto pictures = [](const char* file, const PictureChange& change) {
    TPictureCollection whole, kept;
    whole.LoadFromFile((fs::path(VELBRIX_DATA_DIR) / file).string());
    for (int32_t i = 0; i < whole.Count(); ++i) {
      TPictureCollectionItem item = whole.Items(i);
      if (change(item)) kept.Add(std::move(item));
    }
    return kept.SaveToBytes();
  };
  auto onePattern = [](TPictureCollectionItem& item) {
    item.PatternWidth = 0;
    item.PatternHeight = 0;
  };
  struct Case {
    const char* file;
    std::function<std::vector<uint8_t>()> bytes;
    std::string says;
    bool runner;  // also through the real runner: once for each kind of collection
  } cases[] = {
      {"Data/Res/Res3.dxg",
       [&] {
         return pictures("Data/Res/Res3.dxg", [&](TPictureCollectionItem& item) {
           if (item.Name == "BulletExplosion") onePattern(item);
           return item.Name != "Land";
         });
       },
       "the picture \"Land\" is missing; the picture \"BulletExplosion\" has 1 pattern, at "
       "least 17 are drawn",
       true},
      {"Data/Res/Res1.dxg",
       [&] {
         return pictures("Data/Res/Res1.dxg", [&](TPictureCollectionItem& item) {
           if (item.Name == "YesButton") onePattern(item);
           return true;
         });
       },
       "the picture \"YesButton\" has 1 pattern, at least 2 are drawn", false},
      {"Data/Res/Sounds.dxw",
       [] {
         TWaveCollection whole, kept;
         whole.LoadFromFile((fs::path(VELBRIX_DATA_DIR) / "Data/Res/Sounds.dxw").string());
         for (int32_t i = 0; i < whole.Count(); ++i) {
           TWaveCollectionItem item;
           item.Name = whole.Items(i).Name;
           item.Looped = item.Name == "Engine" ? false : whole.Items(i).Looped;
           item.MaxPlayingCount = whole.Items(i).MaxPlayingCount;
           item.Wave = whole.Items(i).Wave;
           if (item.Name != "Tick") kept.Add(std::move(item));
         }
         return kept.SaveToBytes();
       },
       "the sound \"Engine\" is not looped; the sound \"Tick\" is missing", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string message = "Damaged file \"" + At(c.file) + "\": " + c.says;
    Lay(c.file, c.bytes());
    EXPECT_EQ(ReadAsAtStartUp(c.file, At(c.file)), message);
    // Each file is checked at start-up; what is read while the first frame is made stops the
    // game before its second frame has done anything.
    EXPECT_EQ(Start(), message);
    int32_t framesRun = -1;
    EXPECT_EQ(Start(false, nullptr, nullptr, true, &framesRun), message);
    EXPECT_EQ(framesRun, c.file == std::string("Data/Res/Res1.dxg") ? 0 : 2);
    if (!c.runner) continue;
    // The runner stops as the game does, with the message and a failure status.
    const velbrix::testing::CommandOutput run = RunRunner();
    ASSERT_TRUE(run.Started);
    ASSERT_TRUE(WIFEXITED(run.WaitStatus)) << run.Output;
    EXPECT_EQ(WEXITSTATUS(run.WaitStatus), 1) << run.Output;
    EXPECT_EQ(run.Output, "velbrix-run: " + message + "\n");
  }
}

// Either song, cut in half: the menu and a race run, with one line on standard error that names
// the file; the damaged song is never handed to the player, the other one plays. The runner
// plays on to its end.
TEST_F(DamagedDataTest, ADamagedSongIsLeftOutAndTheGamePlaysOn) {
  for (const char* file : kSongs) {
    SCOPED_TRACE(file);
    const std::vector<uint8_t> whole = ReadBytes(fs::path(VELBRIX_DATA_DIR) / file);
    const std::string other = file == std::string(kSongs[0]) ? kSongs[1] : kSongs[0];
    Lay(file,
        std::vector<uint8_t>(whole.begin(), whole.begin() + static_cast<long>(whole.size() / 2)));
    std::string said;
    std::vector<std::string> loaded;
    EXPECT_EQ(Start(true, &said, &loaded), "") << "the menu and a race run";
    EXPECT_EQ(said.rfind("velbrix: Damaged file \"" + At(file) + "\": ", 0), 0u) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_EQ(std::count(loaded.begin(), loaded.end(), At(file)), 0);
    EXPECT_EQ(std::count(loaded.begin(), loaded.end(), At(other)), 1);
  }
  const velbrix::testing::CommandOutput run = RunRunner();
  ASSERT_TRUE(run.Started);
  ASSERT_TRUE(WIFEXITED(run.WaitStatus)) << run.Output;
  EXPECT_EQ(WEXITSTATUS(run.WaitStatus), 0) << run.Output;
  EXPECT_EQ(run.Output.rfind("velbrix: Damaged file \"" + At(kSongs[1]) + "\": ", 0), 0u)
      << run.Output;
}

}  // namespace
}  // namespace velbrix
