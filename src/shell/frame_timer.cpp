/*
 * FrameTimer decides in each idle-loop Poll whether a frame is due. It also counts frames to give
 * a per-second rate. SetEnabled and SetActive restart both clocks whenever the running state may
 * change. SetFrameTiming turns that rate into the game's FrameRate, FrameInterval and SpeedFactor.
 */
#include "shell/frame_timer.h"

#include <algorithm>
#include <cstdint>

#include "core/numeric.h"
#include "shell/game_state.h"

namespace velbrix {

void FrameTimer::SetEnabled(bool enabled) {
  // Setting the same value again returns early, so it does not restart the clocks and throw away
  // the measured rate.
  if (enabled == enabled_) return;
  enabled_ = enabled;
  if (Running()) Restart();
}

void FrameTimer::SetActive(bool active) {
  if (active == active_) return;
  active_ = active;
  if (Running()) Restart();
}

void FrameTimer::Restart() {
  last_fired_ = clock_.Milliseconds();
  count_started_ = last_fired_;
  count_ = 0;
  // Nothing is measured yet: the first second is timed at the nominal rate, as at start-up.
  frame_rate_ = 0;
}

bool FrameTimer::Poll(int32_t& lagCount) {
  if (!Running()) return false;
  const uint32_t now = clock_.Milliseconds();
  // With Interval 11 and 35 ms elapsed, the timer fires and lagCount is 3; with 5 ms elapsed it
  // does not fire. The divisor is kept at least 1, and an Interval of 0 or less fires on every
  // poll.
  const uint32_t interval = static_cast<uint32_t>(std::max(Interval, 1));
  const uint32_t elapsed = now - last_fired_;  // wraps correctly after 49 days
  if (elapsed < static_cast<uint32_t>(std::max(Interval, 0))) return false;
  last_fired_ = now;
  lagCount = static_cast<int32_t>(std::clamp<uint32_t>(elapsed / interval, 1, INT32_MAX));
  ++count_;
  const uint32_t counted = std::max<uint32_t>(now - count_started_, 1);
  if (counted >= 1000) {
    // For example, 90 frames counted over 1020 ms gives 88.24, which rounds to 88.
    frame_rate_ = static_cast<int32_t>(Round(count_ * 1000.0 / counted));
    count_ = 0;
    count_started_ = now;
  }
  return true;
}

void SetFrameTiming(GameState& state, int32_t timerFrameRate) {
  state.FrameRate = timerFrameRate;
  if (state.FrameRate != 0) {
    // A rate of 60 gives an interval of Round(16.67) = 17 ms and a SpeedFactor of 85 / 60, about
    // 1.42.
    state.FrameInterval = static_cast<int32_t>(Round(1000.0 / state.FrameRate));
  } else {
    // With no measured rate, the nominal 85 frames per second is used, with 11 ms, so SpeedFactor
    // comes out as 1.0.
    state.FrameInterval = 11;
    state.FrameRate = 85;
  }
  state.SpeedFactor = 85.0 / state.FrameRate;
}

}  // namespace velbrix
