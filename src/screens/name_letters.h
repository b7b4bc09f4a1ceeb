#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace velbrix {

// The longest player name, in characters.
inline constexpr size_t kMaxNameLength = 10;

// The letters a name is spelt with when it is chosen with the arrows or the pad, in the order
// up turns through them; down turns back.
inline constexpr std::string_view kNameLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.-! ";

// Turns the last letter of the name `step` places through kNameLetters, round at either end. An
// empty name gets its first letter, "A"; a last letter typed from the keyboard that is not among
// them starts again from "A".
void TurnLastLetter(std::string& name, int step);
// Adds an "A" to the end of the name for the next letter; false when the name is already as long
// as a name may be.
bool AddNameLetter(std::string& name);

// The name spelt as arcade machines do it: up and down turn the last letter, left rubs it out and
// right goes on to the next letter. Up, down and left repeat while held, after a pause; up and
// down together do nothing. A control that is already held when the name entry opens (the
// throttle of the race that has just ended) counts only once it has been let go.
class NameLetterControls {
 public:
  static constexpr uint8_t kUp = 1;
  static constexpr uint8_t kDown = 2;
  static constexpr uint8_t kLeft = 4;
  static constexpr uint8_t kRight = 8;
  // Held this long before a control repeats, and then once every so many ms.
  static constexpr int32_t kRepeatDelayMs = 400;
  static constexpr int32_t kRepeatEveryMs = 90;

  // The name entry opens with the controls `held` (bits above) down.
  void Start(uint8_t held);
  // One frame of `elapsedMs` with the controls `held`; changes the name, true when it did.
  bool Frame(uint8_t held, int32_t elapsedMs, std::string& name);

 private:
  // Does what control `bit` does to the name; true when it changed.
  static bool Act(uint8_t bit, std::string& name);

  uint8_t ignored_ = 0;    // held at the start and not let go since
  uint8_t before_ = 0;     // held in the frame before
  uint8_t repeating_ = 0;  // the control that repeats while it stays held
  int32_t repeatInMs_ = 0;
};

}  // namespace velbrix
