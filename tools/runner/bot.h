#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/platform.h"
#include "screens/dialogs.h"

namespace velbrix {
class TMForm;
}

namespace velbrix::runner {

// A random player for long unattended runs: it holds keys that change every few frames and now
// and then presses Enter, Esc, Y, N or P, clicks a button or somewhere else, types text, asks to
// close the window, minimises it or leaves it for another application, so that over a long run
// it reaches every screen, race and dialog of the game. It looks at the game only to find the
// buttons. Everything it does follows from its seed.
//
// In a race it mostly drives and fires, so that races run their course to the finish, time-up
// and game over; in dialogs it answers often; in the menus it wanders.
//
// It holds back only at the two questions that end something: "Finish race?" gets a yes once
// in 5 times, "Exit the game?" once in 25 times (and then the runner starts the game again), so
// that races run their course and a long run is not made of start-ups.
class RandomPlayer {
 public:
  explicit RandomPlayer(uint32_t seed);

  // What the player does in one frame.
  struct Frame {
    InputStates Held;
    std::vector<WindowEvent> Events;
    std::optional<bool> Minimised;  // the window goes to the task bar (true) or comes back
  };
  // The next frame's input, for the game as it stands before that frame.
  Frame Next(const TMForm& form);

  // A whole number from 0 to n - 1 (n >= 1), from the player's own generator.
  uint32_t Below(uint32_t n);

 private:
  bool Chance(uint32_t oneIn) { return Below(oneIn) == 0; }
  void ChooseHeldKeys(bool racing);
  void PressKey(Frame& frame, int32_t key, int32_t typed);
  void TypeText(Frame& frame);
  void ClickSomewhere(Frame& frame, const TMForm& form, bool onlyNo);

  uint64_t state_;
  InputStates held_;
  int32_t hold_frames_ = 0;
  // Frames until the window comes back from the task bar, or the game gets its focus back.
  int32_t minimised_frames_ = 0;
  int32_t unfocused_frames_ = 0;
  // The question dialog seen open in the last frame (0: none), and whether the player says yes
  // to it this time.
  Dialog question_ = Dialog::None;
  bool say_yes_ = false;
};

}  // namespace velbrix::runner
