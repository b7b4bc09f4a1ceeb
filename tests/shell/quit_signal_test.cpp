// The system ends the game (SIGTERM, SIGINT, SIGHUP): the game ends as the exit question's "Yes"
// would, with the table and the options saved, and a result that was waiting for its name goes
// into the table under the name typed so far.

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/quit_signals.h"
#include "support/game_fixture.h"
#include "support/runner_harness.h"

extern char** environ;

namespace velbrix {
namespace {

class QuitSignalTest : public testing::GameFixture {
 protected:
  // A race on its last life with a score that enters the table, the clock nearly out.
  void IntoAGoodGameOver() {
    Boot();
    ASSERT_TRUE(FramesUntilMenuIsStill());
    Form().RemoveMainMenu();
    State().SelectedCar = 1;
    Form().StartRace();
    State().Lives = 1;
    State().TimeLeft = 300;
    State().Score = 77777;
  }
  void FramesUntilDialog(Dialog dialog) {
    ASSERT_TRUE(FramesUntil([&] { return State().DialogState == dialog; }, 2000,
                            "dialog " + std::to_string(static_cast<int>(dialog))));
  }
  // What the system's quit does: the event, then the shutdown of the program.
  void Quit() {
    Push({.Kind = WindowEventKind::Quit});
    Frames(1);
    ASSERT_TRUE(Form().Terminated());
    game_->Shutdown();
  }
  // The name of the table's entry with this score, "" when there is none.
  static std::string NameWithScore(const std::string& table, int score) {
    const std::string digits = "\r\n" + std::to_string(score) + "\r\n";
    const size_t at = table.find(digits);
    if (at == std::string::npos) return "";
    const size_t start = table.rfind("\r\n", at - 1);
    return table.substr(start == std::string::npos ? 0 : start + 2,
                        at - (start == std::string::npos ? 0 : start + 2));
  }
};

TEST_F(QuitSignalTest, AResultWaitingForItsNameIsKept) {
  struct Case {
    const char* What;
    Dialog At;           // where the quit comes
    const char* Typed;   // typed in name entry first
    const char* Stored;  // the name the table keeps
  };
  const Case cases[] = {
      {"name entry, a name typed", Dialog::NameEntry, "Ada", "Ada"},
      {"name entry, nothing typed", Dialog::NameEntry, "", "ANONYMOUS"},
      {"game over, name entry still to come", Dialog::GameOver, "", "ANONYMOUS"},
      {"the send question: the result is in already", Dialog::SendResult, "Bo", "Bo"},
  };
  for (const Case& c : cases) {
    Restart();
    IntoAGoodGameOver();
    FramesUntilDialog(c.At == Dialog::GameOver ? Dialog::GameOver : Dialog::NameEntry);
    if (c.At != Dialog::GameOver) {
      Push({.Kind = WindowEventKind::Char, .Char = 'x'});
      Push({.Kind = WindowEventKind::Char, .Char = 8});  // Backspace: the field starts empty
      for (const char* p = c.Typed; *p != 0; ++p)
        Push({.Kind = WindowEventKind::Char, .Char = static_cast<uint8_t>(*p)});
      Frames(1);
    }
    if (c.At == Dialog::SendResult) {
      Push({.Kind = WindowEventKind::Char, .Char = 13});
      Frames(1);
      ASSERT_EQ(State().DialogState, Dialog::SendResult) << c.What;
    }
    Quit();
    const std::string table = ReadFile("Data/Save/hs");
    EXPECT_EQ(NameWithScore(table, 77777), c.Stored) << c.What;
    // Once, not twice.
    EXPECT_EQ(table.find("77777"), table.rfind("77777")) << c.What;
    EXPECT_TRUE(std::filesystem::exists(At("Data/Save/options"))) << c.What;
    std::filesystem::remove_all(At("Data/Save"));
  }
}

TEST(QuitSignals, EachSignalIsNotedOnce) {
  InstallQuitSignals();
  EXPECT_FALSE(TakeQuitSignal());
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
    std::raise(sig);
    EXPECT_TRUE(TakeQuitSignal()) << sig;
    EXPECT_FALSE(TakeQuitSignal()) << sig;
  }
  std::signal(SIGTERM, SIG_DFL);
  std::signal(SIGINT, SIG_DFL);
  std::signal(SIGHUP, SIG_DFL);
}

// The real runner, ended by a signal while it plays: it ends normally and saves.
TEST(QuitSignals, TheRunnerEndedBySignalSavesAndEndsNormally) {
  struct Case {
    const char* Where;
    const char* Args;
  };
  const Case cases[] = {{"main menu", "--frames 2000000000"},
                        {"race", "--race 1 --frames 2000000000"}};
  for (const Case& c : cases) {
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
      testing::RunnerFolder folder;
      const std::string command = std::string("exec ") + VELBRIX_RUNNER + " --data " +
                                  folder.Path().string() + " " + c.Args;
      const char* argv[] = {"sh", "-c", command.c_str(), nullptr};
      pid_t pid = 0;
      ASSERT_EQ(posix_spawn(&pid, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ),
                0);
      std::this_thread::sleep_for(std::chrono::milliseconds(700));
      kill(pid, sig);
      int status = 0;
      const auto start = std::chrono::steady_clock::now();
      while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() - start > std::chrono::seconds(20)) {
          kill(pid, SIGKILL);
          waitpid(pid, &status, 0);
          FAIL() << c.Where << ", signal " << sig << ": the runner did not end";
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
          << c.Where << ", signal " << sig << ": status " << status;
      EXPECT_FALSE(folder.Read("Data/Save/hs").empty()) << c.Where << ", signal " << sig;
      EXPECT_FALSE(folder.Read("Data/Save/options").empty()) << c.Where << ", signal " << sig;
    }
  }
}

}  // namespace
}  // namespace velbrix
