// A FIFO at each path the game opens, which held it in open() for good: the data files and the
// songs at start-up, the save files at start-up, "play.url" at the end. The whole game runs in
// a child process with a deadline; each FIFO is refused at once with its name, a data file as a
// broken one (the start stops), a save file as a missing one and the link file as none, and
// what the saves held is kept as far as the other file allows.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "core/errors.h"
#include "records/high_scores.h"
#include "runner/headless_game.h"
#include "support/child_probe.h"
#include "support/read_file.h"

namespace velbrix {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const char* const kDataFiles[] = {"Data/Res/Res1.dxg", "Data/Res/Res3.dxg", "Data/Res/Sounds.dxw",
                                  "Data/Music/Menu.xm", "Data/Music/Race.xm"};

using velbrix::testing::ReadFile;

class UnusualFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder_ = fs::path(::testing::TempDir()) /
              ("velbrix-unusual-" + std::to_string(getpid()) + "-" + info->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_ / "Data/Res");
    fs::create_directories(folder_ / "Data/Music");
    // Saves of an earlier run: a table of its own, music off and a text of its own.
    Lay();
    runner::HeadlessGame game(
        {.DataDir = folder_.string(), .Fps = 85, .Seed = 1, .RealText = false});
    game.Boot();
    game.Form->State.HighScores[1] = THighScore{"Keeper", 9000, 0, 0};
    game.Form->State.MusicOn = 0;
    game.Form->State.AddText = "mine";
    ASSERT_TRUE(SaveRecords(*game.Form));
    table_ = ReadFile(At("Data/Save/hs"));
    options_ = ReadFile(At("Data/Save/options"));
  }
  void TearDown() override { fs::remove_all(folder_); }

  // A path below the data folder, by its path with slashes.
  std::string At(const std::string& path) const { return (folder_ / path).string(); }

  // The generated data linked in file by file, the saves of the earlier run, no link file.
  void Lay() {
    for (const char* f : kDataFiles) {
      fs::remove(At(f));
      fs::create_symlink(fs::path(VELBRIX_DATA_DIR) / f, At(f));
    }
    fs::remove(At("play.url"));
    if (!table_.empty()) {
      for (const char* f : {"Data/Save/hs", "Data/Save/options"})
        fs::remove(At(f));
      std::ofstream(At("Data/Save/hs"), std::ios::binary) << table_;
      std::ofstream(At("Data/Save/options"), std::ios::binary) << options_;
    }
  }

  // Starts the game, runs a little of its main menu and ends it as on exit, in a child.
  testing::ProbeResult Run() const {
    return testing::Probe(60s, [this]() -> std::string {
      runner::HeadlessGame game(
          {.DataDir = folder_.string(), .Fps = 85, .Seed = 1, .RealText = false});
      try {
        game.Boot();
      } catch (const GameError& e) {
        return e.what();
      }
      for (int i = 0; i < 20; ++i)
        game.StepFrame();
      game.Shutdown();
      return "ran; links opened: " + std::to_string(game.Platform->Links().Opened.size());
    });
  }

  fs::path folder_;
  std::string table_, options_;
};

TEST_F(UnusualFilesTest, AFifoAtAnyPathIsRefusedAtOnceAndNamed) {
  Lay();
  const testing::ProbeResult usual = Run();
  ASSERT_TRUE(usual.Finished);
  ASSERT_EQ(usual.Output, "ran; links opened: 0");

  struct Case {
    const char* path;
    std::string output;
    std::string warning;  // on standard error
  };
  std::vector<Case> cases;
  for (const char* f : kDataFiles) {
    const std::string refused = "Cannot open file \"" + At(f) + "\". Not a regular file but a FIFO";
    if (std::string(f).rfind("Data/Music/", 0) == 0) {
      // A song that cannot be read is left out, and the game plays on without it.
      cases.push_back({f, "ran; links opened: 0",
                       "velbrix: " + refused + "; the game plays on without this song\n"});
    } else {
      cases.push_back({f, refused, ""});
    }
  }
  for (const char* f : {"Data/Save/hs", "Data/Save/options"}) {
    cases.push_back({f, "ran; links opened: 0",
                     "velbrix: " + At(f) +
                         ": not a regular file but a FIFO; using the "
                         "defaults\n"});
  }
  cases.push_back(
      {"play.url", "ran; links opened: 0",
       "velbrix: " + At("play.url") + ": not a regular file but a FIFO; nothing is opened\n"});

  for (const Case& c : cases) {
    Lay();
    fs::remove(At(c.path));
    ASSERT_EQ(mkfifo(At(c.path).c_str(), 0644), 0) << c.path;
    const testing::ProbeResult r = Run();
    ASSERT_TRUE(r.Finished) << c.path << ": the game was still held at the deadline";
    // No longer than a run without the FIFO, give or take a moment.
    EXPECT_LT(r.Seconds, usual.Seconds + 1.0) << c.path;
    EXPECT_EQ(r.Output, c.output) << c.path;
    // The same warning each time the file is read (at start-up, and when a save looks at
    // what is on disk).
    EXPECT_EQ(r.Errors.substr(0, c.warning.size()), c.warning) << c.path;
    for (size_t at = 0; !c.warning.empty() && at < r.Errors.size(); at += c.warning.size())
      EXPECT_EQ(r.Errors.substr(at, c.warning.size()), c.warning) << c.path;
    if (c.warning.empty()) {
      EXPECT_EQ(r.Errors, "") << c.path;
    }

    const std::string path = c.path;
    if (path.rfind("Data/Save/", 0) != 0) {
      // The saves were not touched by a start that stopped, and were written again as they
      // were by one that ran.
      EXPECT_EQ(ReadFile(At("Data/Save/hs")), table_) << c.path;
      EXPECT_EQ(ReadFile(At("Data/Save/options")), options_) << c.path;
      continue;
    }
    // The FIFO is replaced by a save file at the end.
    EXPECT_TRUE(fs::is_regular_file(At(path))) << c.path;
    if (path == "Data/Save/hs") {
      // The options were read and kept; the table is the default one.
      const std::string options = ReadFile(At("Data/Save/options"));
      EXPECT_EQ(options.rfind("0\r\n0\r\n1\r\nmine\r\n", 0), 0u) << options;
      EXPECT_EQ(ReadFile(At("Data/Save/hs")).rfind("ANONYMOUS\r\n5000\r\n", 0), 0u);
    } else {
      // Without the options the table has no check that holds, and the default one replaces
      // it, as with a missing options file; the options are the defaults.
      EXPECT_EQ(ReadFile(At("Data/Save/options")).rfind("0\r\n1\r\n1\r\n_______\r\n", 0), 0u);
    }
  }
}

}  // namespace
}  // namespace velbrix
