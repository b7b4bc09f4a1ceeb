#pragma once

// The player's controls: each action of the game bound to keys and gamepad buttons, with a text
// form of one line per action ("fire = key:Space, pad:south") for the settings file. Keys are
// named as SDL names them ("Space", "Return", "Keypad 8", "Left"); the backend looks them up.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace velbrix {

enum class Action : int {
  SteerLeft = 0,
  SteerRight,
  Throttle,
  Brake,
  Fire,
  MegaBomb,
  Pause,
  Finish,
  Yes,
  No,
  Confirm,     // activates the highlighted button, as the Enter key's character does
  Back,        // leaves the screen, as the Esc key's character does
  FullScreen,  // switches between window and full screen, as Alt+Enter does
};
inline constexpr int kActionCount = 13;

// The buttons and stick directions of a gamepad in the standard layout: the face buttons by
// where they sit (south is A on most pads, Cross on others).
enum class PadButton : int {
  South = 0,
  East,
  West,
  North,
  Back,
  Guide,
  Start,
  LeftStickPress,
  RightStickPress,
  LeftShoulder,
  RightShoulder,
  DpadUp,
  DpadDown,
  DpadLeft,
  DpadRight,
  StickUp,  // the left stick pushed more than half way
  StickDown,
  StickLeft,
  StickRight,
  LeftTrigger,  // a trigger pulled more than half way
  RightTrigger,
};
inline constexpr int kPadButtonCount = 21;

// One key: its SDL name, and whether Alt must be held with it ("Alt+Return").
struct KeyBinding {
  std::string Name;
  bool Alt = false;
  bool operator==(const KeyBinding&) const = default;
};

struct Binding {
  std::vector<KeyBinding> Keys;
  std::vector<PadButton> Pad;
  bool operator==(const Binding&) const = default;
};

struct Bindings {
  std::array<Binding, kActionCount> Of;
  Binding& operator[](Action a) { return Of[static_cast<int>(a)]; }
  const Binding& operator[](Action a) const { return Of[static_cast<int>(a)]; }
  bool operator==(const Bindings&) const = default;
  // The keyboard as it always was, and a gamepad's standard layout.
  static Bindings Defaults();
};

std::string_view ActionName(Action action);     // "steer-left", "fire", ...
std::string_view PadButtonName(PadButton pad);  // "south", "start", "left", "stick-left", ...
std::optional<Action> ActionFromName(std::string_view name);
std::optional<PadButton> PadButtonFromName(std::string_view name);

// One binding line: "action = key:Name, key:Alt+Name, pad:button". An action with nothing bound
// reads "action =". False, with the reason in `error`, when the line does not read.
bool ParseBindingLine(std::string_view line, Action& action, Binding& binding, std::string& error);
std::string FormatBindingLine(Action action, const Binding& binding);

// The game's input states while the given actions are held. States with no action of their own
// (Z, X, C, Shift, and the raw joystick buttons) are left to the caller.
void AddActionStates(const std::array<bool, kActionCount>& held, InputStates& states);

// Which actions are held, given what is held of the keys and the gamepad.
std::array<bool, kActionCount> HeldActions(const Bindings& bindings,
                                           const std::function<bool(const KeyBinding&)>& keyHeld,
                                           const std::function<bool(PadButton)>& padHeld);

// Presses that come and go between two samples: a key tapped and released within one frame
// still counts as held in the next frame's sample.
class PressLatch {
 public:
  void Press(InputState state) { latched_[state] = true; }
  // Adds the presses seen since the last sample and forgets them.
  void Apply(InputStates& states) {
    for (int i = 0; i < kInputStateCount; ++i)
      states.Held[i] = states.Held[i] || latched_.Held[i];
    latched_ = InputStates{};
  }

 private:
  InputStates latched_;
};

}  // namespace velbrix
