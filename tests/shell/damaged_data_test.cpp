// Start-up on damaged copies of the generated data files: each of the three collections and the
// two songs cut short at points spread over its length, and with single bytes flipped. A cut
// collection always stops the start with the message of a broken data file; a flipped byte
// either does so or leaves a game that runs. Nothing crashes or hangs, and the real runner exits
// with a failure status and the message. A damaged song stops nothing: the game plays without
// it, and says so in one line on standard error.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "core/errors.h"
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
const char* const kCollections[] = {"Data/Res/Res1.dxg", "Data/Res/Res3.dxg",
                                    "Data/Res/Sounds.dxw"};
const char* const kSongs[] = {"Data/Music/Menu.xm", "Data/Music/Race.xm"};

std::vector<uint8_t> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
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
  std::string Start(bool race = false, std::string* said = nullptr,
                    std::vector<std::string>* songsLoaded = nullptr) {
    runner::HeadlessGame game(
        {.DataDir = folder_.string(), .Fps = 85, .Seed = 1, .RealText = false});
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

  fs::path folder_;
};

TEST_F(DamagedDataTest, EveryCutCollectionStopsTheStartWithItsName) {
  for (const char* file : kCollections) {
    const std::vector<uint8_t> whole = ReadBytes(fs::path(VELBRIX_DATA_DIR) / file);
    ASSERT_GT(whole.size(), 1000u) << file;
    for (size_t cut : CutPoints(whole.size())) {
      Lay(file, std::vector<uint8_t>(whole.begin(), whole.begin() + static_cast<long>(cut)));
      const std::string error = Start();
      const bool named = error.find("\"" + At(file) + "\"") != std::string::npos;
      // A collection cut inside its first three bytes has no header to read.
      const bool header = error == "Invalid stream format" && cut < 3;
      EXPECT_TRUE(named || header) << file << " cut at " << cut << ": \"" << error << "\"";
    }
  }
}

// A collection that reads well but lacks what the game draws or plays: an item left out, one
// cut into fewer patterns than are drawn, a sound that should loop and does not. The start
// stops at once with the file and all that is wrong with it, not in some later frame.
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
  } cases[] = {
      {"Data/Res/Res3.dxg",
       [&] {
         return pictures("Data/Res/Res3.dxg", [&](TPictureCollectionItem& item) {
           if (item.Name == "BulletExplosion") onePattern(item);
           return item.Name != "Land";
         });
       },
       "the picture \"Land\" is missing; the picture \"BulletExplosion\" has 1 pattern, at "
       "least 17 are drawn"},
      {"Data/Res/Res1.dxg",
       [&] {
         return pictures("Data/Res/Res1.dxg", [&](TPictureCollectionItem& item) {
           if (item.Name == "YesButton") onePattern(item);
           return true;
         });
       },
       "the picture \"YesButton\" has 1 pattern, at least 2 are drawn"},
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
       "the sound \"Engine\" is not looped; the sound \"Tick\" is missing"},
  };
  for (const Case& c : cases) {
    const std::string message = "Damaged file \"" + At(c.file) + "\": " + c.says;
    Lay(c.file, c.bytes());
    EXPECT_EQ(Start(), message) << c.file;
    // The runner stops as the game does, with the message and a failure status.
    const std::string command = "timeout 120 " + std::string(VELBRIX_RUNNER) + " --data " +
                                folder_.string() + " --frames 30 2>&1";
    const velbrix::testing::CommandOutput run = velbrix::testing::RunCommand(command);
    ASSERT_TRUE(run.Started);
    const std::string& out = run.Output;
    const int status = run.WaitStatus;
    ASSERT_TRUE(WIFEXITED(status)) << out;
    EXPECT_EQ(WEXITSTATUS(status), 1) << out;
    EXPECT_EQ(out, "velbrix-run: " + message + "\n") << c.file;
  }
}

TEST_F(DamagedDataTest, ACutSongIsLeftOutAndTheGamePlaysOn) {
  for (const char* file : kSongs) {
    const std::vector<uint8_t> whole = ReadBytes(fs::path(VELBRIX_DATA_DIR) / file);
    ASSERT_GT(whole.size(), 1000u) << file;
    const std::string other = file == std::string(kSongs[0]) ? kSongs[1] : kSongs[0];
    for (size_t cut : CutPoints(whole.size())) {
      SCOPED_TRACE(std::string(file) + " cut at " + std::to_string(cut));
      Lay(file, std::vector<uint8_t>(whole.begin(), whole.begin() + static_cast<long>(cut)));
      std::string said;
      std::vector<std::string> loaded;
      EXPECT_EQ(Start(true, &said, &loaded), "") << "the menu and a race run";
      // One line that names the file and the damage.
      EXPECT_EQ(said.rfind("velbrix: Damaged file \"" + At(file) + "\": ", 0), 0u) << said;
      EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
      // The damaged song is never handed to the player; the other one plays.
      EXPECT_EQ(std::count(loaded.begin(), loaded.end(), At(file)), 0);
      EXPECT_EQ(std::count(loaded.begin(), loaded.end(), At(other)), 1);
    }
  }
}

TEST_F(DamagedDataTest, FlippedBytesStopTheStartWithAMessageOrLeaveAGameThatRuns) {
  for (const char* file : kDataFiles) {
    const bool song = fs::path(file).extension() == ".xm";
    const std::vector<uint8_t> whole = ReadBytes(fs::path(VELBRIX_DATA_DIR) / file);
    int refused = 0;
    for (size_t at : {size_t{0}, size_t{2}, size_t{20}, size_t{64}, whole.size() / 7,
                      whole.size() / 3, whole.size() / 2, whole.size() * 5 / 6, whole.size() - 1}) {
      std::vector<uint8_t> damaged = whole;
      damaged[at] ^= 0xFF;
      Lay(file, damaged);
      std::string said;
      const std::string error = Start(false, &said);
      if (song) {
        // A song never stops the game; what is wrong with it is named on standard error.
        EXPECT_EQ(error, "") << file << " flipped at " << at;
        if (!said.empty()) {
          ++refused;
          EXPECT_NE(said.find("\"" + At(file) + "\""), std::string::npos)
              << file << " flipped at " << at << ": \"" << said << "\"";
        }
        continue;
      }
      if (error.empty()) continue;
      ++refused;
      // The file is named, or the header is not one, or a picture or sound the game asks for
      // by name is missing because its name was hit.
      const bool clear = error.find("\"" + At(file) + "\"") != std::string::npos ||
                         error == "Invalid stream format" ||
                         (error.find("' not found") != std::string::npos &&
                          (error.rfind("Image '", 0) == 0 || error.rfind("Wave '", 0) == 0));
      EXPECT_TRUE(clear) << file << " flipped at " << at << ": \"" << error << "\"";
    }
    // A flip of the first byte breaks every one of these files.
    EXPECT_GE(refused, 1) << file;
  }
}

TEST_F(DamagedDataTest, RunnerStopsOnADamagedCollectionAndPlaysOnWithoutADamagedSong) {
  for (const char* file : kDataFiles) {
    const bool song = fs::path(file).extension() == ".xm";
    const std::vector<uint8_t> whole = ReadBytes(fs::path(VELBRIX_DATA_DIR) / file);
    Lay(file,
        std::vector<uint8_t>(whole.begin(), whole.begin() + static_cast<long>(whole.size() / 2)));
    const std::string command = "timeout 120 " + std::string(VELBRIX_RUNNER) + " --data " +
                                folder_.string() + " --frames 30 2>&1";
    const velbrix::testing::CommandOutput run = velbrix::testing::RunCommand(command);
    ASSERT_TRUE(run.Started);
    const std::string& out = run.Output;
    const int status = run.WaitStatus;
    ASSERT_TRUE(WIFEXITED(status)) << file << ": " << out;
    // A damaged song is only mentioned; the run goes on to its end.
    EXPECT_EQ(WEXITSTATUS(status), song ? 0 : 1) << file << ": " << out;
    const std::string prefix = song ? "velbrix: " : "velbrix-run: ";
    EXPECT_EQ(out.rfind(prefix + "Damaged file \"" + At(file) + "\": ", 0), 0u)
        << file << ": " << out;
  }
}

}  // namespace
}  // namespace velbrix
