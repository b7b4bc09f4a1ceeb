// The save folder in trouble: files damaged in every way a disk or a hand can damage them still
// let the game start with its defaults, and a folder that cannot be written (read-only, or a
// disk that is full) keeps the old files whole, says so on standard error and lets the game go
// on.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <string>

#include "records/high_scores.h"
#include "records/options.h"
#include "records/records_fixture.h"
#include "screens/options_screen.h"
#include "shell/form.h"

namespace velbrix {
namespace {

namespace fs = std::filesystem;

class DamagedSavesTest : public testing::FreshFolderFixture {
 protected:
  // The text of the options screen goes through the real font renderer.
  bool RealText() const override { return true; }
};

TEST_F(DamagedSavesTest, GameStartsWithTheDefaultsAndRuns) {
  std::string binary;
  for (int i = 0; i < 4096; ++i)
    binary += static_cast<char>((i * 7919 + 13) % 256);
  const std::string hugeLine(4 << 20, '7');  // one line of 4 MB without a line end
  struct Case {
    const char* what;
    std::function<void()> lay;
    int32_t musicOn;  // what the options' second line gives
  } cases[] = {
      {"short files",
       [this] {
         WriteFile("Data/Save/hs", "Bob\r\n90");
         WriteFile("Data/Save/options", "1");
       },
       0},
      {"binary", [&] { WriteFile("Data/Save/hs", binary), WriteFile("Data/Save/options", binary); },
       1},
      {"no numbers",
       [this] {
         std::string lines;
         for (int i = 0; i < 40; ++i)
           lines += "many\r\n";
         WriteFile("Data/Save/hs", lines);
         WriteFile("Data/Save/options", "yes\r\nno\r\nmaybe\r\n");
       },
       1},
      {"very long lines",
       [&] {
         WriteFile("Data/Save/hs", hugeLine);
         WriteFile("Data/Save/options", "0\r\n" + hugeLine + "\r\n" + hugeLine);
       },
       1},
      {"folders for files",
       [this] {
         fs::create_directories(At("Data/Save/hs"));
         fs::create_directories(At("Data/Save/options"));
       },
       1},
      {"a file for the folder", [this] { WriteFile("Data/Save", "not a folder"); }, 1},
  };
  for (const Case& c : cases) {
    fs::remove_all(At("Data/Save"));
    c.lay();
    Restart();
    ::testing::internal::CaptureStderr();
    ASSERT_NO_THROW(Boot()) << c.what;
    Frames(150);
    // The table fails its check and is the default one; the options fall back line by line.
    for (int i = 1; i <= 10; ++i) {
      EXPECT_EQ(State().HighScores[i].Name, "ANONYMOUS") << c.what;
      EXPECT_EQ(State().HighScores[i].Score, (11 - i) * 500) << c.what;
    }
    EXPECT_EQ(State().FullScreen == 0 || State().FullScreen == 1, true) << c.what;
    EXPECT_EQ(State().MusicOn, c.musicOn) << c.what;
    EXPECT_EQ(State().GameMode, modes::kMainMenu) << c.what;
    // The options screen shows whatever text was read.
    Form().Screens.At(modes::kOptions).Open();
    Frames(30);
    EXPECT_EQ(State().GameMode, modes::kOptions) << c.what;
    Form().Screens.At(modes::kOptions).Close();
    State().GameMode = modes::kMainMenu;
    Frames(10);
    game_->Shutdown();
    ::testing::internal::GetCapturedStderr();
  }
}

// What a game run in a child process reported: its exit status and its standard error.
struct ChildResult {
  int Status = -1;
  std::string Errors;
};

// Runs `body` in a child process whose standard error is read back. The child ends with the
// status `body` returns.
ChildResult RunInChild(const std::function<int()>& body) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return {};
  const pid_t child = fork();
  if (child == 0) {
    close(pipeEnds[0]);
    dup2(pipeEnds[1], 2);
    close(pipeEnds[1]);
    _exit(body());
  }
  close(pipeEnds[1]);
  ChildResult result;
  char buf[512];
  for (ssize_t n; (n = read(pipeEnds[0], buf, sizeof buf)) > 0;)
    result.Errors.append(buf, static_cast<size_t>(n));
  close(pipeEnds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  result.Status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

constexpr int kCannotBlock = 77;

class FailingSavesTest : public testing::FreshFolderFixture {
 protected:
  // In the child: a game whose save folder holds the files of an earlier run is blocked by
  // `block`, then takes a new result and ends. Returns 0 when the old files stayed whole, the
  // new result stayed in the game and the game went on; 1 otherwise, with the reason on
  // standard error.
  int PlayAgainstABlockedFolder(const std::function<bool()>& block) {
    Boot();
    Frames(20);
    State().PlayerName = "Earlier";
    State().Score = 7777;
    Form().InsertHighScore();
    const std::string oldTable = ReadFile("Data/Save/hs");
    const std::string oldOptions = ReadFile("Data/Save/options");
    if (oldTable.find("Earlier") == std::string::npos) return Fail("no earlier table");
    if (!block()) return kCannotBlock;

    State().PlayerName = "Later";
    State().Score = 9999;
    Form().InsertHighScore();  // a result is saved at once
    Form().Screens.Get<OptionsScreen>().ToggleMusic();
    Frames(100);  // the game goes on
    if (State().GameMode != modes::kMainMenu) return Fail("the game did not go on");
    if (State().HighScores[1].Name != "Later") return Fail("the result is gone from the table");
    game_->Shutdown();  // and everything is saved once more at the end
    if (ReadFile("Data/Save/hs") != oldTable) return Fail("the table file changed");
    if (ReadFile("Data/Save/options") != oldOptions) return Fail("the options file changed");
    for (const auto& entry : fs::directory_iterator(At("Data/Save"))) {
      const std::string name = entry.path().filename();
      if (name != "hs" && name != "options" && name != "save.lock")
        return Fail("a temporary file was left: " + name);
    }
    return 0;
  }
  static int Fail(const std::string& why) {
    dprintf(2, "check failed: %s\n", why.c_str());
    return 1;
  }
};

TEST_F(FailingSavesTest, FullDiskKeepsTheOldFilesAndTheGameGoesOn) {
  const ChildResult r = RunInChild([&] {
    return PlayAgainstABlockedFolder([] {
      // No file may grow past 16 bytes from now on; a write past that fails as on a full disk.
      std::signal(SIGXFSZ, SIG_IGN);
      const rlimit limit{16, 16};
      return setrlimit(RLIMIT_FSIZE, &limit) == 0;
    });
  });
  EXPECT_EQ(r.Status, 0) << r.Errors;
  EXPECT_NE(r.Errors.find("cannot save \"" + At("Data/Save/hs") +
                          "\": File too large; the old file is kept"),
            std::string::npos)
      << r.Errors;
}

TEST_F(FailingSavesTest, ReadOnlyFolderKeepsTheOldFilesAndTheGameGoesOn) {
  const std::string folder = fs::absolute(At("Data/Save")).string();
  const ChildResult r = RunInChild([&] {
    return PlayAgainstABlockedFolder([&] {
      // The folder mounted read-only in a mount table of the child's own, which holds for root
      // as well; without the right to do that, the folder's write permission is taken away.
      if (unshare(CLONE_NEWNS) == 0 &&
          mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
          mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
          mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0) {
        return true;
      }
      return geteuid() != 0 && chmod(folder.c_str(), 0555) == 0;
    });
  });
  chmod(folder.c_str(), 0755);
  if (r.Status == kCannotBlock) GTEST_SKIP() << "no way to make a read-only folder here";
  EXPECT_EQ(r.Status, 0) << r.Errors;
  EXPECT_NE(r.Errors.find("cannot save \"" + At("Data/Save/hs") + "\": "), std::string::npos)
      << r.Errors;
  EXPECT_NE(r.Errors.find("; the old file is kept"), std::string::npos) << r.Errors;
}

}  // namespace
}  // namespace velbrix
