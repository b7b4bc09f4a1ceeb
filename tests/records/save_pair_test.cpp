// The table and the options change as one: a save killed or failing at any step leaves the old
// pair or the new one, never a pair that fails its check; two copies of the game on one folder
// keep each other's results; links planted in the save folder are never written through.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "records/high_scores.h"
#include "records/records_fixture.h"
#include "shell/form.h"
#include "support/command_output.h"

namespace velbrix {
namespace {

namespace fs = std::filesystem;

// The table every test starts from; a finished race of no points still enters it.
const std::pair<const char*, int32_t> kOldTable[] = {
    {"Old1", 9000}, {"Old2", 8000}, {"Old3", 7000}, {"Old4", 6000}, {"Old5", 5000},
    {"Old6", 4000}, {"Old7", 3000}, {"Old8", -1},   {"Old9", -2},   {"Old10", -3}};

// A race ended at once from "Finish race?", a name entered and sending declined: the result is
// saved at once, and everything once more at the end.
std::string EnterResultScript(const std::string& name) {
  return "180 hold Esc\n190 key y\n200 type " + name + "\n210 key Enter\n220 key n\n";
}

struct ShellResult {
  int Status = -1;  // the exit status, or 128 + the signal that ended it
  std::string Output;
};

ShellResult Shell(const std::string& command) {
  ShellResult r;
  const velbrix::testing::CommandOutput run = velbrix::testing::RunCommand(command + " 2>&1");
  if (!run.Started) return r;
  r.Output = run.Output;
  const int status = run.WaitStatus;
  r.Status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return r;
}

class SavePairTest : public testing::FreshFolderFixture {
 protected:
  // The old table, saved as the game saves it.
  void SaveOldTable() {
    fs::remove_all(At("Data/Save"));
    Restart();
    Boot();
    for (int i = 0; i < 10; ++i)
      State().HighScores[i + 1] = THighScore{kOldTable[i].first, kOldTable[i].second, 0, 0};
    ASSERT_TRUE(SaveRecords(Form()));
  }
  // The table a new start of the game finds, one "name score" an entry.
  std::string TableAtNextStart() {
    Restart();
    Boot();
    std::string text;
    for (int i = 1; i <= 10; ++i)
      text += State().HighScores[i].Name + " " + std::to_string(State().HighScores[i].Score) + ", ";
    return text;
  }
  static std::string OldTableText() {
    std::string text;
    for (const auto& [name, score] : kOldTable)
      text += std::string(name) + " " + std::to_string(score) + ", ";
    return text;
  }
  // The names of the table a new start finds.
  std::string NamesAtNextStart() {
    TableAtNextStart();
    std::string names;
    for (int i = 1; i <= 10; ++i)
      names += (i > 1 ? " " : "") + State().HighScores[i].Name;
    return names;
  }
  // What the save folder holds besides the two files and the lock.
  std::string Leftovers() const {
    std::string left;
    for (const auto& entry : fs::directory_iterator(At("Data/Save"))) {
      const std::string name = entry.path().filename();
      if (name != "hs" && name != "options" && name != "save.lock") left += name + " ";
    }
    return left;
  }
  std::string RunnerCommand(const std::string& name) {
    const fs::path script = folder_ / (name + ".script");
    std::ofstream(script) << EnterResultScript(name);
    return std::string(VELBRIX_RUNNER) + " --data " + folder_.string() +
           " --race 2 --frames 240 --input " + script.string();
  }
};

// One call the game made on the save folder, as strace numbers it for injection: the n-th call
// of that name in the thread.
struct Step {
  std::string Call;
  int Nth = 0;
  std::string Line;
};

// The calls of the main thread on the save folder, from a log of `strace -f -y`.
std::vector<Step> SaveFolderSteps(const fs::path& log) {
  std::ifstream in(log);
  std::map<std::pair<std::string, std::string>, int> counts;
  std::string mainThread;
  std::vector<Step> steps;
  for (std::string line; std::getline(in, line);) {
    // "PID  call(arguments) = result", the thread's number padded with blanks.
    const size_t space = line.find(' ');
    const size_t start = line.find_first_not_of(' ', space);
    if (start == line.npos) continue;
    const std::string thread = line.substr(0, space);
    const std::string call = line.substr(start, line.find('(') - start);
    if (mainThread.empty()) mainThread = thread;
    if (call.empty() ||
        call.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_") != call.npos) {
      continue;  // a resumed call, a signal
    }
    const int nth = ++counts[{thread, call}];
    if (thread == mainThread && line.find("Data/Save") != line.npos)
      steps.push_back({call, nth, line.substr(start)});
  }
  return steps;
}

// `game` run under strace with `options`. LeakSanitizer cannot work under a tracer: a
// sanitized build's game leaves it out there.
std::string Traced(const std::string& options, const std::string& game) {
  const char* asan = std::getenv("ASAN_OPTIONS");
  return "ASAN_OPTIONS='" + std::string(asan != nullptr ? asan : "") +
         ":detect_leaks=0' strace -f -qq " + options + " " + game;
}

class SaveStepTest : public SavePairTest {
 protected:
  enum class Fault { Kill, Fail };

  // Runs the game under strace once for each step it takes on the save folder, the step made
  // to `fault`, and starts it again after each.
  void FaultEveryStep(Fault fault) {
    if (Shell("strace -V").Status != 0) GTEST_SKIP() << "strace is not installed";
    SaveOldTable();
    game_.reset();
    std::map<std::string, std::string> before;
    for (const auto& entry : fs::directory_iterator(At("Data/Save")))
      before[entry.path().filename()] = ReadFile(entry.path());
    auto layOldFiles = [&] {
      fs::remove_all(At("Data/Save"));
      for (const auto& [name, bytes] : before)
        WriteFile("Data/Save/" + name, bytes);
    };
    const std::string calls =
        "openat,write,fsync,fdatasync,rename,renameat,renameat2,link,linkat,unlink,unlinkat,flock";
    const std::string game = RunnerCommand("Ada");
    const ShellResult clean =
        Shell(Traced("-y -o " + (folder_ / "steps.log").string() + " -e trace=" + calls, game));
    ASSERT_EQ(clean.Status, 0) << clean.Output;
    const std::string newTable = TableAtNextStart();
    ASSERT_NE(newTable, OldTableText());
    ASSERT_NE(newTable.find("Ada 0"), newTable.npos) << newTable;

    int faults = 0;
    for (const Step& step : SaveFolderSteps(folder_ / "steps.log")) {
      // Each step that changes the folder: reading it is not one.
      if (step.Call == "openat" && step.Line.find("O_CREAT") == step.Line.npos) continue;
      const std::string what = fault == Fault::Kill   ? "signal=KILL"
                               : step.Call == "write" ? "error=ENOSPC"
                                                      : "error=EIO";
      layOldFiles();
      const ShellResult r =
          Shell(Traced("-o /dev/null -e trace=" + step.Call + " -e inject=" + step.Call + ":" +
                           what + ":when=" + std::to_string(step.Nth),
                       game));
      ++faults;
      const std::string table = TableAtNextStart();
      EXPECT_TRUE(table == OldTableText() || table == newTable)
          << step.Line << " (" << what << "): " << table << "\n"
          << r.Output;
      if (fault == Fault::Kill) {
        EXPECT_EQ(r.Status, 128 + SIGKILL) << step.Line << "\n" << r.Output;
      } else {
        // The game goes on, and a result it could not save was reported.
        EXPECT_EQ(r.Status, 0) << step.Line << "\n" << r.Output;
        if (table == OldTableText()) {
          EXPECT_NE(r.Output.find("cannot save"), r.Output.npos) << step.Line << "\n" << r.Output;
        }
      }
      // Start-up finished the save or removed what it left.
      EXPECT_EQ(Leftovers(), "") << step.Line;
    }
    EXPECT_GE(faults, 20) << "the log shows too few steps on the save folder";
  }
};

TEST_F(SaveStepTest, KilledAtAnyStepTheNextStartFindsTheOldOrTheNewTable) {
  FaultEveryStep(Fault::Kill);
}

TEST_F(SaveStepTest, FailingAtAnyStepTheSaveKeepsTheOldOrTheNewTable) {
  FaultEveryStep(Fault::Fail);
}

TEST_F(SavePairTest, AFileThatCannotBeReplacedOrABusyFolderKeepsTheOldPair) {
  auto immutable = [](const std::string& path, bool on) {
    const int fd = open(path.c_str(), O_RDONLY);
    int flags = 0;
    bool done = fd >= 0 && ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    done = done && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    if (fd >= 0) close(fd);
    return done;
  };
  int holder = -1;
  const struct {
    const char* what;
    std::function<bool()> block;
    std::function<void()> unblock;
    std::string says;
  } cases[] = {
      {"the table cannot be replaced", [&] { return immutable(At("Data/Save/hs"), true); },
       [&] { immutable(At("Data/Save/hs"), false); },
       "cannot save \"" + At("Data/Save/hs") + "\": Operation not permitted; the old file is kept"},
      {"the options cannot be replaced", [&] { return immutable(At("Data/Save/options"), true); },
       [&] { immutable(At("Data/Save/options"), false); },
       "cannot save \"" + At("Data/Save/options") +
           "\": Operation not permitted; the old file is kept"},
      {"another copy holds the folder",
       [&] {
         holder = open(At("Data/Save/save.lock").c_str(), O_RDWR | O_CLOEXEC);
         return flock(holder, LOCK_EX | LOCK_NB) == 0;
       },
       [&] { close(holder); },
       "cannot save \"" + At("Data/Save/hs") +
           "\": another copy of the game kept the folder busy for 3 "
           "seconds; the old file is kept"},
  };
  for (const auto& c : cases) {
    SaveOldTable();
    const std::string oldTable = ReadFile("Data/Save/hs");
    const std::string oldOptions = ReadFile("Data/Save/options");
    if (!c.block()) {
      std::printf("not tried, the file system does not allow it: %s\n", c.what);
      continue;
    }
    ::testing::internal::CaptureStderr();
    State().PlayerName = "Zed";
    State().Score = 9500;
    Form().InsertHighScore();
    const std::string errors = ::testing::internal::GetCapturedStderr();
    c.unblock();
    EXPECT_EQ(ReadFile("Data/Save/hs"), oldTable) << c.what;
    EXPECT_EQ(ReadFile("Data/Save/options"), oldOptions) << c.what;
    EXPECT_NE(errors.find(c.says), errors.npos) << c.what << ": " << errors;
    EXPECT_EQ(Leftovers(), "") << c.what;
    // The result stays in the game, and the next save keeps it.
    EXPECT_TRUE(SaveRecords(Form())) << c.what;
    EXPECT_EQ(NamesAtNextStart(), "Zed Old1 Old2 Old3 Old4 Old5 Old6 Old7 Old8 Old9") << c.what;
  }
}

TEST_F(SavePairTest, TwoCopiesOnOneFolderKeepEachOthersResults) {
  const struct {
    const char* steps;
    const char* names;  // of the table the next start finds
  } cases[] = {
      {"A:start B:start A:Ann=6500 B:Bob=4500 A:exit B:exit",
       "Old1 Old2 Old3 Ann Old4 Old5 Bob Old6 Old7 Old8"},
      {"A:start B:start A:Ann=6500 B:Bob=4500 B:exit A:exit",
       "Old1 Old2 Old3 Ann Old4 Old5 Bob Old6 Old7 Old8"},
      // The copy that ends last does not write back the table it started with.
      {"A:start B:start A:Ann=6500 A:exit B:exit",
       "Old1 Old2 Old3 Ann Old4 Old5 Old6 Old7 Old8 Old9"},
      // Equal scores: the one saved first stays above.
      {"A:start B:start B:Bob=6000 A:Ann=6000 A:exit B:exit",
       "Old1 Old2 Old3 Old4 Bob Ann Old5 Old6 Old7 Old8"},
      // Two equal results of one copy are two; the other copy's equal one is taken for one of
      // them, as the file cannot tell them apart.
      {"A:start B:start A:Sam=6500 A:Sam=6500 B:Sam=6500 B:exit A:exit",
       "Old1 Old2 Old3 Sam Sam Old4 Old5 Old6 Old7 Old8"},
      // A cleared table stays cleared: what was saved before the clearing does not come back,
      // from either copy; a result saved after it stays.
      {"A:start B:start B:Bob=4500 A:clear B:exit A:exit",
       "ANONYMOUS ANONYMOUS ANONYMOUS ANONYMOUS ANONYMOUS ANONYMOUS ANONYMOUS ANONYMOUS "
       "ANONYMOUS ANONYMOUS"},
      {"A:start B:start A:clear B:Bob=6500 B:exit A:exit",
       "Bob ANONYMOUS ANONYMOUS ANONYMOUS ANONYMOUS ANONYMOUS ANONYMOUS ANONYMOUS ANONYMOUS "
       "ANONYMOUS"},
  };
  for (const auto& c : cases) {
    SaveOldTable();
    game_.reset();
    std::map<char, std::unique_ptr<runner::HeadlessGame>> copies;
    std::istringstream steps(c.steps);
    for (std::string step; steps >> step;) {
      auto& copy = copies[step[0]];
      const std::string what = step.substr(2);
      if (what == "start") {
        copy = std::make_unique<runner::HeadlessGame>(runner::HeadlessGame::Options{
            .DataDir = folder_.string(), .Fps = 85, .Seed = 1, .RealText = false});
        copy->Boot();
      } else if (what == "clear") {
        copy->Form->ResetHighScores();
      } else if (what == "exit") {
        copy->Shutdown();
      } else {
        const size_t equals = what.find('=');
        copy->Form->State.PlayerName = what.substr(0, equals);
        copy->Form->State.Score = std::stoi(what.substr(equals + 1));
        copy->Form->InsertHighScore();
      }
    }
    copies.clear();
    EXPECT_EQ(NamesAtNextStart(), c.names) << c.steps;
  }
}

TEST_F(SavePairTest, TwoRunningCopiesBothKeepTheirResults) {
  SaveOldTable();
  game_.reset();
  FILE* first = popen((RunnerCommand("Ada") + " 2>&1").c_str(), "r");
  FILE* second = popen((RunnerCommand("Bob") + " 2>&1").c_str(), "r");
  ASSERT_TRUE(first != nullptr && second != nullptr);
  std::string output;
  char buf[512];
  for (FILE* p : {first, second}) {
    while (fgets(buf, sizeof buf, p))
      output += buf;
    EXPECT_EQ(pclose(p), 0) << output;
  }
  const std::string table = TableAtNextStart();
  EXPECT_NE(table.find("Ada 0"), table.npos) << table;
  EXPECT_NE(table.find("Bob 0"), table.npos) << table;
}

TEST_F(SavePairTest, LinksPlantedInTheSaveFolderAreNeverWrittenThrough) {
  const struct {
    const char* name;
    bool saves;  // false: the save fails and says so
    bool stays;  // the link is left where it was
  } cases[] = {
      {"hs.tmp", true, true},        {"options.tmp", true, true}, {"save.undo", true, true},
      {"save.journal", true, false},  // replaced by the journal, not written through
      {"save.lock", false, true},
  };
  for (const auto& c : cases) {
    SaveOldTable();
    std::ofstream(At("victim")) << "not the game's";
    const std::string link = At(std::string("Data/Save/") + c.name);
    fs::remove(link);
    fs::create_symlink(At("victim"), link);
    Restart();
    Boot();
    ::testing::internal::CaptureStderr();
    State().PlayerName = "Zed";
    State().Score = 9500;
    Form().InsertHighScore();
    game_->Shutdown();
    const std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(ReadFile("victim"), "not the game's") << c.name;
    EXPECT_EQ(fs::is_symlink(link), c.stays) << c.name;
    if (c.saves) {
      EXPECT_EQ(errors, "") << c.name;
    } else {
      EXPECT_NE(errors.find("cannot save \"" + At("Data/Save/hs") + "\": cannot lock \"" +
                            At("Data/Save/save.lock") + "\""),
                errors.npos)
          << errors;
    }
    fs::remove(link);
    EXPECT_EQ(NamesAtNextStart(), c.saves ? "Zed Old1 Old2 Old3 Old4 Old5 Old6 Old7 Old8 Old9"
                                          : "Old1 Old2 Old3 Old4 Old5 Old6 Old7 Old8 Old9 Old10")
        << c.name;
    EXPECT_EQ(Leftovers(), "") << c.name;
  }
}

}  // namespace
}  // namespace velbrix
