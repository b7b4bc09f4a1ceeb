#include "shell/frame_timer.h"

#include <gtest/gtest.h>

#include "platform/headless/headless_platform.h"
#include "shell/game_state.h"

namespace velbrix {
namespace {

TEST(FrameTiming, IntervalAndSpeedFactorFollowTheMeasuredRate) {
  struct Case {
    int32_t timerFps;
    int32_t frameRate, frameInterval;
    double speedFactor;
  } cases[] = {
      {0, 85, 11, 1.0},                                  // the first second: nominal timing
      {85, 85, 12, 1.0},                                 // 11.76 rounds to 12
      {60, 60, 17, 85.0 / 60},                           // 16.67
      {100, 100, 10, 0.85},    {16, 16, 62, 85.0 / 16},  // 62.5 goes to the even 62
      {80, 80, 12, 85.0 / 80},                           // 12.5 goes to the even 12
  };
  for (const Case& c : cases) {
    GameState state;
    SetFrameTiming(state, c.timerFps);
    EXPECT_EQ(state.FrameRate, c.frameRate) << c.timerFps;
    EXPECT_EQ(state.FrameInterval, c.frameInterval) << c.timerFps;
    EXPECT_DOUBLE_EQ(state.SpeedFactor, c.speedFactor) << c.timerFps;
  }
}

// Fires the timer at a steady rate for `seconds` and returns the figure seen at each firing.
std::vector<int32_t> RunAt(int32_t fps, int32_t seconds, std::vector<int32_t>* lags = nullptr) {
  ManualClock clock;
  FrameTimer timer(clock);
  timer.SetEnabled(true);
  std::vector<int32_t> figures;
  for (int64_t n = 1; n <= int64_t{fps} * seconds; ++n) {
    clock.AdvanceMicros(
        static_cast<uint64_t>(n * 1000000 / fps - static_cast<int64_t>(clock.Micros())));
    int32_t lag = 0;
    EXPECT_TRUE(timer.Poll(lag));
    if (lags) lags->push_back(lag);
    figures.push_back(timer.FrameRate());
  }
  return figures;
}

TEST(FrameTimer, FigureIsZeroInTheFirstSecondThenTheRate) {
  for (int32_t fps : {85, 60, 100, 16, 80}) {
    const auto figures = RunAt(fps, 3);
    // Until a whole second has been counted the figure is 0 ...
    for (int32_t i = 0; i < fps - 1; ++i)
      ASSERT_EQ(figures[i], 0) << fps << " frame " << i + 1;
    // ... and from then on it is the rate.
    for (size_t i = fps - 1; i < figures.size(); ++i)
      ASSERT_EQ(figures[i], fps) << fps << " frame " << i + 1;
  }
}

TEST(FrameTimer, LagCountIsTheTimeSinceThePreviousFiring) {
  std::vector<int32_t> lags;
  RunAt(85, 1, &lags);
  // 11.76 ms a frame on a millisecond clock: 11 or 12, and 1000 ms over 85 frames.
  int32_t total = 0;
  for (int32_t lag : lags) {
    EXPECT_TRUE(lag == 11 || lag == 12) << lag;
    total += lag;
  }
  EXPECT_EQ(total, 1000);
}

TEST(FrameTimer, StopsWithoutFocusAndRestartsWithBothClocksReset) {
  ManualClock clock;
  FrameTimer timer(clock);
  int32_t lag = 0;
  EXPECT_FALSE(timer.Poll(lag)) << "disabled at first";
  timer.SetEnabled(true);
  clock.AdvanceMicros(10000);
  EXPECT_TRUE(timer.Poll(lag));
  EXPECT_EQ(lag, 10);

  timer.SetActive(false);
  clock.AdvanceMicros(5000000);
  EXPECT_FALSE(timer.Poll(lag)) << "no frames while another application is active";

  timer.SetActive(true);
  clock.AdvanceMicros(12000);
  ASSERT_TRUE(timer.Poll(lag));
  EXPECT_EQ(lag, 12) << "the pause does not count as lag";
  // The count restarted too: a second later the figure reflects only the frames since then.
  for (int i = 0; i < 100; ++i) {
    clock.AdvanceMicros(10000);
    timer.Poll(lag);
  }
  EXPECT_EQ(timer.FrameRate(), 100);
}

// After a restart, whether the timer was enabled again or the program came back to the front,
// the first second is timed as at start-up: the figure is 0 again, which the frame loop takes
// as the nominal 85 frames per second, until a whole second has been counted.
TEST(FrameTimer, RestartTimesItsFirstSecondAsAtStartUp) {
  enum class Restart { Enable, Focus };
  for (Restart how : {Restart::Enable, Restart::Focus}) {
    SCOPED_TRACE(how == Restart::Enable ? "enabled again" : "focus regained");
    ManualClock clock;
    FrameTimer timer(clock);
    timer.SetEnabled(true);
    int32_t lag = 0;
    // Two seconds at 60 frames per second.
    for (int i = 0; i < 120; ++i) {
      clock.AdvanceMicros(16667);
      ASSERT_TRUE(timer.Poll(lag));
    }
    ASSERT_EQ(timer.FrameRate(), 60);

    if (how == Restart::Enable) {
      timer.SetEnabled(false);
      timer.SetEnabled(true);
    } else {
      timer.SetActive(false);
      clock.AdvanceMicros(3000000);
      timer.SetActive(true);
    }
    EXPECT_EQ(timer.FrameRate(), 0) << "a restarted timer has measured nothing yet";

    GameState state;
    // The first second after the restart, now at 100 frames per second.
    for (int i = 1; i < 100; ++i) {
      clock.AdvanceMicros(10000);
      ASSERT_TRUE(timer.Poll(lag));
      ASSERT_EQ(timer.FrameRate(), 0) << "frame " << i;
      SetFrameTiming(state, timer.FrameRate());
      ASSERT_EQ(state.FrameRate, 85);
      ASSERT_EQ(state.FrameInterval, 11);
      ASSERT_DOUBLE_EQ(state.SpeedFactor, 1.0);
    }
    clock.AdvanceMicros(10000);
    ASSERT_TRUE(timer.Poll(lag));
    EXPECT_EQ(timer.FrameRate(), 100) << "a whole second counted";
    SetFrameTiming(state, timer.FrameRate());
    EXPECT_EQ(state.FrameInterval, 10);
  }
}

}  // namespace
}  // namespace velbrix
