// Whole races through the runner: menu, car selection, level intro, then the clock running out
// life after life to game over, or a drive to the finish with its time bonus.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/run_until.h"
#include "support/runner_harness.h"

namespace {

using Row = velbrix::testing::TraceRow;
using velbrix::testing::FieldIs;
using velbrix::testing::FindFrame;

class RaceScenarioTest : public ::testing::Test {
 protected:
  // Runs the game with `script` and returns the trace, one row per frame.
  std::vector<Row> Run(const std::string& script, const std::string& args) {
    const auto r = folder_.Run(script, args);
    EXPECT_EQ(r.Status, 0) << r.Output;
    return r.Trace;
  }

  // Whether `name` is among the sounds started in the row's frame.
  static bool Sounded(const Row& row, const std::string& name) {
    const std::string sounds = "," + row.at("Sounds") + ",";
    return sounds.find("," + name + ",") != std::string::npos;
  }
  static int Int(const Row& row, const std::string& field) { return std::stoi(row.at(field)); }

  velbrix::testing::RunnerFolder folder_;
};

// The first menu button and the first car, once the menu has slid in.
constexpr const char* kIntoTheRace =
    "200 key Enter\n"
    "210 key Enter\n";

TEST_F(RaceScenarioTest, StandingStillRunsOutOfTimeUntilTheGameIsOver) {
  // At 20 frames per second a frame takes 50 ms.
  const std::string script = std::string(kIntoTheRace) +
                             "300 hold P\n"    // pause ...
                             "320 hold P\n"    // ... and go on
                             "400 hold Esc\n"  // "Finish race?" ...
                             "420 hold N\n";   // ... no
  const auto rows = Run(script, "--fps 20 --frames 5500");
  ASSERT_EQ(rows.size(), 5500u);
  const Row& race = rows[210 - 1];
  EXPECT_EQ(race.at("GameMode"), "1");
  EXPECT_EQ(race.at("DialogState"), "1") << "the level intro";
  EXPECT_EQ(race.at("SelectedCar"), "1");
  EXPECT_EQ(race.at("Lives"), "4");
  EXPECT_EQ(race.at("Speed"), "0");
  // The race starts its frame timer anew, and the timer's first second is counted as at
  // start-up, at the nominal 85 frames per second: 11 ms a frame until frame 229 has completed
  // the second, 50 ms from then on.
  EXPECT_EQ(race.at("FrameRate"), "85");
  EXPECT_EQ(race.at("FrameInterval"), "11");
  EXPECT_EQ(rows[228 - 1].at("FrameInterval"), "11");
  EXPECT_EQ(rows[229 - 1].at("FrameRate"), "20");
  EXPECT_EQ(rows[229 - 1].at("FrameInterval"), "50");
  // So the intro holds the race for 2000 ms of that count: frame 210 still takes the menu's
  // 50 ms, frames 211 to 229 take 11 ms each, and frames 230 to 264 the remaining 1741 ms.
  EXPECT_EQ(rows[264 - 1].at("DialogState"), "1");
  EXPECT_EQ(rows[265 - 1].at("DialogState"), "0");
  // The pause stops the clock and gives the engine back when it ends.
  int paused = 0, resumed = 0, asked = 0, answered = 0;
  ASSERT_TRUE(FindFrame(rows, 300, 10, FieldIs("DialogState", "2"), "the pause", paused));
  ASSERT_TRUE(FindFrame(rows, 320, 10, FieldIs("DialogState", "0"), "the pause's end", resumed));
  EXPECT_EQ(rows[resumed - 2].at("TimeLeft"), rows[paused - 1].at("TimeLeft"));
  EXPECT_TRUE(Sounded(rows[resumed - 1], "Engine"));
  EXPECT_TRUE(FindFrame(rows, 400, 10, FieldIs("DialogState", "4"), "\"Finish race?\"", asked));
  EXPECT_TRUE(FindFrame(rows, 420, 10, FieldIs("DialogState", "0"), "the race again", answered));

  // Each level clock ends with nine ticks, then a life is gone and the level starts again.
  int ticks = 0;
  std::vector<int> livesAtTimeOver;
  int gameOverFrame = 0;
  for (size_t f = 1; f < rows.size(); ++f) {
    const Row& r = rows[f];
    if (Sounded(r, "Tick")) ++ticks;
    if (r.at("DialogState") == "3" && rows[f - 1].at("DialogState") != "3") {
      EXPECT_TRUE(Sounded(r, "TimeOver"));
      EXPECT_EQ(r.at("Level"), "1");
      livesAtTimeOver.push_back(Int(r, "Lives"));
      // "Your time is over." for 3000 ms, then the same level with its full time.
      ASSERT_LT(f + 61, rows.size());
      EXPECT_EQ(rows[f + 60].at("DialogState"), "3");
      EXPECT_EQ(rows[f + 61].at("DialogState"), "1");
      EXPECT_EQ(rows[f + 61].at("TimeLeft"), "60000");
    }
    if (r.at("DialogState") == "8" && gameOverFrame == 0) {
      gameOverFrame = static_cast<int>(f) + 1;
      EXPECT_TRUE(Sounded(r, "GameOver"));
      EXPECT_EQ(r.at("Lives"), "0");
    }
  }
  EXPECT_EQ(livesAtTimeOver, (std::vector<int>{3, 2, 1}));
  EXPECT_EQ(ticks, 4 * 9);
  ASSERT_GT(gameOverFrame, 0);
  // A score of 0 enters no table: after 2000 ms, straight back to the menu.
  const Row& after = rows[static_cast<size_t>(gameOverFrame) + 41 - 1];
  EXPECT_EQ(after.at("GameMode"), "0");
  EXPECT_EQ(after.at("Speed"), "") << "no car any more";
  EXPECT_EQ(rows.back().at("GameMode"), "0");
}

TEST_F(RaceScenarioTest, DrivingToTheFinishCountsTheTimeLeftIntoTheScore) {
  const std::string script = std::string(kIntoTheRace) + "378-5000 hold Up Space\n";
  const auto rows = Run(script, "--seed 0 --frames 5000");
  ASSERT_EQ(rows.size(), 5000u);
  size_t finish = 0;
  for (size_t f = 0; f < rows.size() && finish == 0; ++f) {
    if (Sounded(rows[f], "Finish")) finish = f;
  }
  ASSERT_GT(finish, 0u) << "level 1 is driven to its end";
  const Row& line = rows[finish];
  EXPECT_EQ(line.at("Level"), "1");
  EXPECT_EQ(line.at("Status"), "2");
  const int timeLeft = Int(line, "TimeLeft");
  ASSERT_GT(timeLeft, 1000);

  // The car rolls to a stop, then the time left runs out ten times faster, five points for
  // every whole second, and level 2 begins with its intro.
  int ticks = 0;
  size_t next = 0;
  for (size_t f = finish + 1; f < rows.size() && next == 0; ++f) {
    if (Sounded(rows[f], "Tick")) {
      ++ticks;
      EXPECT_EQ(Int(rows[f], "Score"), Int(rows[f - 1], "Score") + 5);
      EXPECT_EQ(rows[f].at("Speed"), "0");
    }
    if (rows[f].at("Level") == "2") next = f;
  }
  ASSERT_GT(next, 0u);
  EXPECT_EQ(ticks, timeLeft / 1000);
  EXPECT_EQ(rows[next].at("DialogState"), "1");
  EXPECT_EQ(rows[next].at("TimeLeft"), "60000");
  EXPECT_EQ(rows[next].at("Status"), "0");
  EXPECT_EQ(rows[next].at("Distance"), "0");
}

// With the throttle held the car wrecks on its last life (seed 0): the end of its wreck opens
// "Game over" from inside the move of the sprites. Esc or P in that very frame has already opened
// a dialog, which "Game over" replaces; its window and buttons must not be freed under the walk
// that is moving them. Each of these ends normally in the main menu.
TEST_F(RaceScenarioTest, AKeyInTheFrameTheWreckEndsTheGameEndsNormally) {
  // The frame the wreck ends the game in; the keys are pressed around it.
  constexpr int kWreckEnds = 16355;
  const auto at = [](int offset) { return std::to_string(kWreckEnds + offset); };
  struct Case {
    std::string Keys;
    const char* DialogWhenTheWreckEnds;
    bool KeyAfterTheWreck;  // the run shows when the wreck ends by itself
  };
  // One frame early, "Finish race?" holds the race before the wreck is over; Yes ends it.
  const Case cases[] = {{at(-1) + " hold Esc\n" + at(45) + " hold Y\n", "4", false},
                        {at(0) + " hold Esc\n", "8", false},
                        {at(1) + " hold Esc\n", "8", true},
                        {at(0) + " hold P\n", "8", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Keys);
    const auto rows = Run("1-30000 hold Up\n" + c.Keys, "--race 1 --seed 0 --frames 17500");
    ASSERT_EQ(rows.size(), 17500u);
    if (c.KeyAfterTheWreck) {
      int over = 0;
      ASSERT_TRUE(FindFrame(rows, 1, 17500, FieldIs("DialogState", "8"), "\"Game over\"", over));
      ASSERT_EQ(over, kWreckEnds) << "the wreck ends elsewhere now: the keys must follow it";
    }
    EXPECT_EQ(rows[kWreckEnds - 1].at("DialogState"), c.DialogWhenTheWreckEnds);
    EXPECT_EQ(rows.back().at("GameMode"), "0");
    EXPECT_EQ(rows.back().at("SpriteTotal"), "10");
  }
}

}  // namespace
