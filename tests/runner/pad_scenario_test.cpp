// A whole game played with a gamepad alone, by the runner from a script: the menu's "Start
// game", the first car, a drive, the pause, "Finish race?", the name spelt letter by letter,
// "Send result?", the high-score table, and the exit.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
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
  ASSERT_TRUE(SaveTableAnyScoreEnters());

  std::ofstream(folder_ / "pad.script")
      << "200 pad south\n"                   // Start game
         "210 pad south\n"                   // the first car
         "300-1200 hold pad:up pad:south\n"  // drive, shoot
         "1250 pad start\n"                  // pause
         "1270 pad start\n"                  // and on again
         "1300 pad east\n"                   // "Finish race?"
         "1310 pad north\n"                  // yes
         "1320-1460 hold pad:left\n"         // the name offered is rubbed out
         "1470 pad up\n"                     // A
         "1475 pad right\n"                  // AA
         "1480 pad up\n"                     // AB
         "1485 pad up\n"                     // AC
         "1490 pad right\n"                  // ACA
         "1495 hold pad:stick-up\n"          // ACB
         "1500-1545 hold pad:up\n"           // ACC, then held: ACD, ACE
         "1560 pad south\n"                  // the name goes in
         "1570 pad west\n"                   // do not send
         "1700 pad east\n"                   // leave the table
         "1720 hold pad:down\n"              // down to "Exit"
         "1725 hold pad:stick-down\n"
         "1730 hold pad:down\n"
         "1760 pad south\n"   // "Exit the game?"
         "1770 pad north\n";  // yes
  const std::string command = std::string(VELBRIX_RUNNER) + " --data " + folder_.string() +
                              " --frames 1900 --input " + (folder_ / "pad.script").string() +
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
  EXPECT_TRUE(FindFrame(rows, 1460, 1, FieldIs("PlayerName", ""), "the name rubbed out", f));
  EXPECT_TRUE(FindFrame(rows, 1490, 1, FieldIs("PlayerName", "ACA"), "the letters chosen", f));
  EXPECT_TRUE(FindFrame(rows, 1545, 1, FieldIs("PlayerName", "ACE"), "the held letter", f));
  EXPECT_TRUE(FindFrame(rows, 1559, 1, FieldIs("PlayerName", "ACE"), "no more repeats", f));
  EXPECT_TRUE(FindFrame(rows, 1560, 10, FieldIs("DialogState", "6"), "\"Send result?\"", f));
  EXPECT_TRUE(FindFrame(rows, 1570, 200, FieldIs("GameMode", "3"), "the high-score table", f));
  EXPECT_TRUE(FindFrame(rows, 1700, 10, FieldIs("GameMode", "0"), "the menu", f));
  EXPECT_TRUE(FindFrame(rows, 1730, 10, FieldIs("Selected", "6"), "\"Exit game\" lit", f));
  EXPECT_TRUE(FindFrame(rows, 1760, 10, FieldIs("DialogState", "9"), "\"Exit the game?\"", f));
  EXPECT_LT(rows.size(), 1900u) << "the game ended before its last frame";

  // The name spelt with the pad is the one the table keeps.
  Restart();
  Boot();
  const auto& table = State().HighScores;
  EXPECT_TRUE(std::any_of(table.begin(), table.end(), [](const THighScore& h) {
    return h.Name == "ACE" && h.Score > 0;
  })) << "the table does not hold ACE";
}

}  // namespace
}  // namespace velbrix
