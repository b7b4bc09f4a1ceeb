// The form on the headless platform: start-up, the frame loop, the display switch, the cursor,
// focus and minimising.

#include "shell/form.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/game_fixture.h"

namespace velbrix {
namespace {

class FormTest : public testing::GameFixture {};

TEST_F(FormTest, StartUpEndsInTheMainMenuWithTheTimerRunning) {
  EXPECT_EQ(Form().State.GameMode, modes::kStartUp);
  game_->Boot();
  EXPECT_EQ(Form().State.GameMode, modes::kMainMenu);
  EXPECT_TRUE(Form().MDXTimer.Enabled());
  EXPECT_TRUE(Screen().Initialized());
  EXPECT_FALSE(Screen().FullScreen());
  EXPECT_EQ(Form().State.FrameInterval, 15) << "nominal until the first frame";
  ASSERT_NE(Form().Background, nullptr);
  // The background, and the menu: its caption, two panels and six buttons.
  EXPECT_EQ(Form().MDXSpriteEngine.Engine().SpriteTotal, 10);
  EXPECT_TRUE(game_->StepFrame());
  EXPECT_EQ(Screen().FlipCount(), 1);
  EXPECT_EQ(Form().State.FrameInterval, 11) << "no rate measured in the first second";
}

TEST_F(FormTest, TheSeedReplaysTheRandomSequence) {
  game_->Boot();
  RandomGenerator expected(1);
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(Form().State.Random(1000), expected.Random(1000));
}

TEST_F(FormTest, NoFrameHandlerRunsDuringStartUp) {
  game_->Boot();
  Form().State.GameMode = modes::kStartUp;
  game_->StepFrame();
  EXPECT_EQ(Screen().FlipCount(), 0);
  EXPECT_EQ(Form().State.FrameInterval, 11) << "the timing is still measured";
}

TEST_F(FormTest, AltEnterSwitchesToFullScreenAndBackToTheFormerPlacement) {
  game_->Boot();
  const int32_t initialised = Screen().InitializeCount();
  WindowEvent altEnter{.Kind = WindowEventKind::KeyDown, .Key = keys::kEnter, .Alt = true};
  Form().HandleEvent(altEnter);
  EXPECT_EQ(Form().State.FullScreen, 1);
  EXPECT_TRUE(Screen().FullScreen());
  EXPECT_TRUE(Screen().HasSavedPlacement());
  EXPECT_TRUE(Form().MDXTimer.Enabled()) << "the timer runs again once the display is back";
  Form().HandleEvent(altEnter);
  EXPECT_EQ(Form().State.FullScreen, 0);
  EXPECT_FALSE(Screen().FullScreen());
  EXPECT_FALSE(Screen().HasSavedPlacement()) << "the placement was put back and forgotten";
  EXPECT_EQ(Screen().InitializeCount(), initialised + 2);
  // Enter without Alt does not switch.
  Form().HandleEvent(WindowEvent{.Kind = WindowEventKind::KeyDown, .Key = keys::kEnter});
  EXPECT_EQ(Form().State.FullScreen, 0);
}

TEST_F(FormTest, StartsInFullScreenWhenTheOptionsSaySo) {
  Form().State.FullScreen = 1;
  Form().ApplyDisplayMode();
  EXPECT_TRUE(Screen().FullScreen());
}

TEST_F(FormTest, CursorCounterIsDrivenPastItsThreshold) {
  Form().HideSystemCursor();
  EXPECT_EQ(Screen().CursorCount(), -1);
  Form().HideSystemCursor();
  EXPECT_EQ(Screen().CursorCount(), -2) << "each call counts at least once";
  Form().ShowSystemCursor();
  EXPECT_EQ(Screen().CursorCount(), 1) << "shown again from -2: three steps";
  Form().ShowSystemCursor();
  EXPECT_EQ(Screen().CursorCount(), 2);
}

TEST_F(FormTest, NoFramesWithoutFocus) {
  game_->Boot();
  for (int i = 0; i < 10; ++i)
    ASSERT_TRUE(game_->StepFrame());
  game_->Platform->PushEvent({.Kind = WindowEventKind::FocusLost});
  for (int i = 0; i < 200; ++i)
    EXPECT_FALSE(game_->StepFrame());
  game_->Platform->PushEvent({.Kind = WindowEventKind::FocusGained});
  ASSERT_TRUE(game_->StepFrame());
  EXPECT_LE(Form().State.LagCount, 12) << "the time away is not lag";
}

TEST_F(FormTest, MinimisedFramesRunButDrawNothing) {
  game_->Boot();
  Screen().SetMinimised(true);
  for (int i = 0; i < 100; ++i)
    ASSERT_TRUE(game_->StepFrame());
  EXPECT_EQ(Screen().FlipCount(), 0);
  EXPECT_EQ(Form().State.FrameInterval, 12) << "the clock and the timing go on";
  Screen().SetMinimised(false);
  game_->StepFrame();
  EXPECT_EQ(Screen().FlipCount(), 1);
}

}  // namespace
}  // namespace velbrix
