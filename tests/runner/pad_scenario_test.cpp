// A whole game played with a gamepad alone, by the runner from a script: the menu's "Start
// game", the first car, a drive, the pause, "Finish race?", the name entry, "Send result?", the
// high-score table, and the exit.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <fstream>
#include <string>

#include "records/high_scores.h"
#include "support/game_fixture.h"
#include "support/run_until.h"
#include "support/runner_harness.h"

namespace velbrix {
namespace {

class PadScenario : public testing::GameFixture {};

TEST_F(PadScenario, StartUpToTheExitWithThePadAlone) {
  // A table that any score above 0 enters, saved as the game saves it.
  Boot();
  for (int i = 1; i <= 10; ++i)
    State().HighScores[i] = THighScore{"Nobody", 0, 0, 0};
  ASSERT_TRUE(SaveRecords(Form()));
  game_.reset();

  std::ofstream(folder_ / "pad.script") << "200 pad south\n"                   // Start game
                                           "210 pad south\n"                   // the first car
                                           "300-1200 hold pad:up pad:south\n"  // drive, shoot
                                           "1250 pad start\n"                  // pause
                                           "1270 pad start\n"                  // and on again
                                           "1300 pad east\n"                   // "Finish race?"
                                           "1310 pad north\n"                  // yes
                                           "1330 pad south\n"                  // the name goes in
                                           "1340 pad west\n"                   // do not send
                                           "1500 pad east\n"                   // leave the table
                                           "1520 hold pad:down\n"              // down to "Exit"
                                           "1525 hold pad:stick-down\n"
                                           "1530 hold pad:down\n"
                                           "1560 pad south\n"   // "Exit the game?"
                                           "1570 pad north\n";  // yes
  const std::string command = std::string(VELBRIX_RUNNER) + " --data " + folder_.string() +
                              " --frames 1700 --input " + (folder_ / "pad.script").string() +
                              " --trace " + (folder_ / "trace.tsv").string() + " 2>&1";
  const velbrix::testing::CommandOutput run = velbrix::testing::RunCommand(command);
  ASSERT_TRUE(run.Started);
  ASSERT_EQ(WEXITSTATUS(run.WaitStatus), 0) << run.Output;

  const auto rows = velbrix::testing::RunnerFolder::ReadTrace(folder_ / "trace.tsv");
  ASSERT_FALSE(rows.empty());
  using velbrix::testing::FieldIs;
  using velbrix::testing::FindFrame;
  int f = 0;
  EXPECT_TRUE(FindFrame(rows, 200, 10, FieldIs("GameMode", "8"), "the car selection", f));
  EXPECT_TRUE(FindFrame(rows, 210, 10, FieldIs("GameMode", "1"), "the race", f));
  EXPECT_TRUE(FindFrame(rows, 1250, 10, FieldIs("DialogState", "2"), "the pause", f));
  EXPECT_TRUE(FindFrame(rows, 1270, 10, FieldIs("DialogState", "0"), "the race again", f));
  EXPECT_TRUE(FindFrame(rows, 1300, 10, FieldIs("DialogState", "4"), "\"Finish race?\"", f));
  EXPECT_TRUE(FindFrame(rows, 1310, 10, FieldIs("DialogState", "5"), "the name entry", f));
  EXPECT_TRUE(FindFrame(rows, 1330, 10, FieldIs("DialogState", "6"), "\"Send result?\"", f));
  EXPECT_TRUE(FindFrame(rows, 1340, 200, FieldIs("GameMode", "3"), "the high-score table", f));
  EXPECT_TRUE(FindFrame(rows, 1500, 10, FieldIs("GameMode", "0"), "the menu", f));
  EXPECT_TRUE(FindFrame(rows, 1530, 10, FieldIs("Selected", "6"), "\"Exit game\" lit", f));
  EXPECT_TRUE(FindFrame(rows, 1560, 10, FieldIs("DialogState", "9"), "\"Exit the game?\"", f));
  EXPECT_LT(rows.size(), 1700u) << "the game ended before its last frame";
}

}  // namespace
}  // namespace velbrix
