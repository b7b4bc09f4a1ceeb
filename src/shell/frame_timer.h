#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace velbrix {

// The frame timer. It runs from the idle loop and fires again as soon as the previous frame has
// returned, whenever at least its interval has passed. It measures the frames per second once a
// second, and it runs only while it is enabled and the program is the active application.
class FrameTimer {
 public:
  explicit FrameTimer(Clock& clock) : clock_(clock) {}

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Whether the program is the active application; the timer stands still while it is not.
  bool Active() const { return active_; }
  void SetActive(bool active);
  bool Running() const { return enabled_ && active_; }

  // Called from the idle loop. When the timer fires, returns true and sets `lagCount` to the
  // milliseconds since the previous firing divided by the interval (at least 1).
  bool Poll(int32_t& lagCount);

  // The frames-per-second figure: 0 until a first second has been measured since the timer
  // (re)started, then recounted every 1000 ms or more.
  int32_t FrameRate() const { return frame_rate_; }

  int32_t Interval = 0;

 private:
  // Both clocks start again from now, and the figure from 0.
  void Restart();

  Clock& clock_;
  bool enabled_ = false;
  bool active_ = true;
  uint32_t last_fired_ = 0;
  uint32_t count_started_ = 0;
  int32_t count_ = 0;
  int32_t frame_rate_ = 0;
};

struct GameState;

// Takes the timer's frames-per-second figure into the game's timing: FrameRate, FrameInterval
// (1000 / FrameRate, halves to even) and SpeedFactor (85 / FrameRate). A figure of 0 (the first
// second) gives the nominal 85 frames per second with an interval of 11 ms.
void SetFrameTiming(GameState& state, int32_t timerFrameRate);

}  // namespace velbrix
