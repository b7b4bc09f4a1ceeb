// The random player of long runs: its input follows from its seed alone, it answers the exit
// question no unless it chose to leave, and through the runner it reaches races, dialogs and
// screens, starts the game again when it has left it, and leaves no sprite behind.

#include "runner/bot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "screens/menu_button.h"
#include "support/game_fixture.h"
#include "support/runner_harness.h"

namespace velbrix {
namespace {

// One frame of input as text, to compare and to show.
std::string Describe(const runner::RandomPlayer::Frame& f) {
  std::string out;
  for (bool held : f.Held.Held)
    out += held ? '1' : '0';
  for (const WindowEvent& e : f.Events) {
    out += " " + std::to_string(static_cast<int>(e.Kind)) + ":" + std::to_string(e.Key) +
           (e.Alt ? "a" : "") + ":" + std::to_string(e.Char) + ":" + std::to_string(e.X) + "," +
           std::to_string(e.Y);
  }
  if (f.Minimised) out += *f.Minimised ? " minimised" : " restored";
  return out;
}

class RandomPlayerTest : public testing::GameFixture {};

TEST_F(RandomPlayerTest, TheSeedAloneDecidesTheInput) {
  Boot();
  ASSERT_TRUE(FramesUntilMenuIsStill());
  runner::RandomPlayer a(7), b(7), c(8);
  int differing = 0, withEvents = 0;
  for (int i = 0; i < 2000; ++i) {
    const auto fa = a.Next(Form()), fb = b.Next(Form()), fc = c.Next(Form());
    ASSERT_EQ(Describe(fa), Describe(fb)) << "frame " << i;
    differing += Describe(fa) != Describe(fc);
    withEvents += !fa.Events.empty();
  }
  EXPECT_GT(differing, 1000);
  EXPECT_GT(withEvents, 100) << "keys, clicks and text now and then";
  EXPECT_LT(withEvents, 1800);
}

TEST_F(RandomPlayerTest, TheExitQuestionIsAnsweredNoUnlessThePlayerChoseToLeave) {
  Boot();
  ASSERT_TRUE(FramesUntilMenuIsStill());
  Form().OpenDialog(Dialog::ExitGame);
  State().Selected = slots::kQuestionYes;  // "Yes" highlighted: Enter now would leave
  int leaving = 0;
  for (uint32_t seed = 0; seed < 200; ++seed) {
    runner::RandomPlayer player(seed);
    bool yes = false, enter = false, answeredNo = false;
    for (int i = 0; i < 300; ++i) {
      const auto f = player.Next(Form());
      enter |= f.Held[InputState::MegaBomb];
      yes |= f.Held[InputState::Yes];
      for (const WindowEvent& e : f.Events) {
        enter |= e.Key == keys::kEnter;
        yes |= e.Key == 'Y';
        answeredNo |= e.Key == 'N' || e.Key == keys::kEsc || e.Kind == WindowEventKind::Click;
      }
    }
    // Enter would take the highlighted "Yes": only a player that chose to leave uses it.
    EXPECT_TRUE(yes || !enter) << seed;
    leaving += yes;
    EXPECT_TRUE(yes || answeredNo) << seed;
  }
  // One in 25 chooses to leave.
  EXPECT_GE(leaving, 1);
  EXPECT_LE(leaving, 25);
}

TEST(RandomPlayerRun, RunnerPlaysTheWholeGameTheSameWayEveryTime) {
  testing::RunnerFolder folder;
  // This player leaves the game early on, and the runner starts it again.
  const std::string args = "--bot 38 --frames 6000";
  std::filesystem::remove_all(folder.Path() / "Data/Save");
  const testing::RunnerResult first = folder.Run("", args);
  std::filesystem::remove_all(folder.Path() / "Data/Save");
  const testing::RunnerResult again = folder.Run("", args);
  ASSERT_EQ(first.Status, 0) << first.Output;
  ASSERT_EQ(first.Trace.size(), 6000u);
  EXPECT_EQ(first.Trace, again.Trace) << "the same seed plays the same game";
  EXPECT_NE(first.Output.find("bot: 6000 frames, "), std::string::npos) << first.Output;
  EXPECT_EQ(first.Output.find(" 0 restarts"), std::string::npos) << first.Output;

  bool menu = false, race = false, dialog = false, screen = false;
  int maxSprites = 0;
  for (const auto& row : first.Trace) {
    const int mode = std::stoi(row.at("GameMode"));
    menu |= mode == 0;
    race |= mode == 1;
    screen |= mode >= 2;
    dialog |= row.at("DialogState") != "0";
    maxSprites = std::max(maxSprites, std::stoi(row.at("SpriteTotal")));
  }
  EXPECT_TRUE(menu && race && dialog && screen);
  EXPECT_LT(maxSprites, 200);
}

}  // namespace
}  // namespace velbrix
