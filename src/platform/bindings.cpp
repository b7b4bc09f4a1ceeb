/*
 * Maps the game's actions to keys and gamepad buttons, and turns what is held into game input
 * states. Names come from two tables indexed by the enum values, so a line written by
 * FormatBindingLine reads back through ParseBindingLine. While the game runs, HeldActions asks the
 * backend's callbacks which bound inputs are down, and AddActionStates turns the held actions into
 * states.
 */
#include "platform/bindings.h"

#include "core/printable.h"

namespace velbrix {

namespace {

// Indexed by Action's value, so the order must follow the enum. ActionName and ActionFromName both
// rely on it, and these names are what the settings file holds.
constexpr std::array<std::string_view, kActionCount> kActionNames = {
    "steer-left", "steer-right", "throttle", "brake",   "fire", "mega-bomb",   "pause",
    "finish",     "yes",         "no",       "confirm", "back", "full-screen",
};

// Indexed by PadButton's value in the same way, so the order must follow that enum.
constexpr std::array<std::string_view, kPadButtonCount> kPadNames = {
    "south",       "east",         "west",          "north",         "back",           "guide",
    "start",       "left-stick",   "right-stick",   "left-shoulder", "right-shoulder", "up",
    "down",        "left",         "right",         "stick-up",      "stick-down",     "stick-left",
    "stick-right", "left-trigger", "right-trigger",
};

// The state each action holds; the three that send characters or commands hold none.
constexpr std::array<int, kActionCount> kActionState = {
    static_cast<int>(InputState::Left),
    static_cast<int>(InputState::Right),
    static_cast<int>(InputState::Up),
    static_cast<int>(InputState::Down),
    static_cast<int>(InputState::Fire),
    static_cast<int>(InputState::MegaBomb),
    static_cast<int>(InputState::Pause),
    static_cast<int>(InputState::Finish),
    static_cast<int>(InputState::Yes),
    static_cast<int>(InputState::No),
    -1,
    -1,
    -1,
};

constexpr std::string_view kAltPrefix = "Alt+";

// Strips spaces and tabs at both ends, but a carriage return only at the end, so a line read from
// a file with CRLF endings still matches the names.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
    s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

}  // namespace

// Several actions share an input. Return and Keypad Enter serve MegaBomb and Confirm, and with Alt
// held they serve FullScreen. Escape serves Finish and Back, and south serves Fire and Confirm.
// Which one counts is left to whoever reads HeldActions.
Bindings Bindings::Defaults() {
  Bindings b;
  auto keys = [](std::initializer_list<std::string_view> names, bool alt = false) {
    std::vector<KeyBinding> out;
    for (std::string_view n : names)
      out.push_back(KeyBinding{std::string(n), alt});
    return out;
  };
  using P = PadButton;
  b[Action::SteerLeft] = {keys({"Left"}), {P::DpadLeft, P::StickLeft}};
  b[Action::SteerRight] = {keys({"Right"}), {P::DpadRight, P::StickRight}};
  b[Action::Throttle] = {keys({"Up", "Keypad 8"}), {P::DpadUp, P::StickUp}};
  b[Action::Brake] = {keys({"Down"}), {P::DpadDown, P::StickDown}};
  b[Action::Fire] = {keys({"Space"}), {P::South}};
  b[Action::MegaBomb] = {keys({"Return", "Keypad Enter"}), {P::RightShoulder}};
  b[Action::Pause] = {keys({"P"}), {P::Start}};
  b[Action::Finish] = {keys({"Escape"}), {P::East}};
  b[Action::Yes] = {keys({"Y"}), {P::North}};
  b[Action::No] = {keys({"N"}), {P::West}};
  b[Action::Confirm] = {keys({"Return", "Keypad Enter"}), {P::South}};
  b[Action::Back] = {keys({"Escape"}), {P::East}};
  b[Action::FullScreen] = {keys({"Return", "Keypad Enter"}, true), {}};
  return b;
}

// The action must be one of the enumerators: its value indexes the table with no check.
std::string_view ActionName(Action action) {
  return kActionNames[static_cast<int>(action)];
}

std::string_view PadButtonName(PadButton pad) {
  return kPadNames[static_cast<int>(pad)];
}

// A linear search with an exact match, case included, so callers trim first as ParseBindingLine
// does.
std::optional<Action> ActionFromName(std::string_view name) {
  for (int i = 0; i < kActionCount; ++i)
    if (kActionNames[i] == name) return static_cast<Action>(i);
  return std::nullopt;
}

std::optional<PadButton> PadButtonFromName(std::string_view name) {
  for (int i = 0; i < kPadButtonCount; ++i)
    if (kPadNames[i] == name) return static_cast<PadButton>(i);
  return std::nullopt;
}

bool ParseBindingLine(std::string_view line, Action& action, Binding& binding, std::string& error) {
  const size_t eq = line.find('=');
  if (eq == std::string_view::npos) {
    error = "no '=' in the line";
    return false;
  }
  const std::string_view name = Trim(line.substr(0, eq));
  const std::optional<Action> a = ActionFromName(name);
  if (!a) {
    error = "no action called '" + Printable(name) + "'";
    return false;
  }
  Binding b;
  std::string_view rest = line.substr(eq + 1);
  // Items are split at commas. A trailing comma just ends the loop, because the trimmed rest is
  // empty. An empty item between two commas, as in "key:Space,,pad:south", falls to the last
  // branch and fails.
  while (!Trim(rest).empty()) {
    const size_t comma = rest.find(',');
    const std::string_view item = Trim(rest.substr(0, comma));
    rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
    if (item.starts_with("key:")) {
      std::string_view key = Trim(item.substr(4));
      // "Alt+Return" gives Alt and the name "Return". A bare "Alt+" is no longer than the prefix,
      // so it stays a plain key named "Alt+".
      const bool alt = key.starts_with(kAltPrefix) && key.size() > kAltPrefix.size();
      if (alt) key.remove_prefix(kAltPrefix.size());
      if (key.empty()) {
        error = "a key with no name";
        return false;
      }
      b.Keys.push_back(KeyBinding{std::string(key), alt});
    } else if (item.starts_with("pad:")) {
      const std::string_view button = Trim(item.substr(4));
      const std::optional<PadButton> p = PadButtonFromName(button);
      if (!p) {
        error = "no gamepad button called '" + Printable(button) + "'";
        return false;
      }
      b.Pad.push_back(*p);
    } else {
      error = '\'' + Printable(item) + "' is neither key: nor pad:";
      return false;
    }
  }
  // The outputs are assigned only here, so on any error the caller's action and binding stay as
  // they were.
  action = *a;
  binding = std::move(b);
  return true;
}

// Fire bound to Space and south gives "fire = key:Space, pad:south", and an empty binding gives
// "fire =". Keys always come before pad buttons, so a parsed line that mixed them is written back
// reordered.
std::string FormatBindingLine(Action action, const Binding& binding) {
  std::string line(ActionName(action));
  line += " =";
  const char* separator = " ";
  for (const KeyBinding& k : binding.Keys) {
    line += separator;
    line += "key:";
    if (k.Alt) line += kAltPrefix;
    line += k.Name;
    separator = ", ";
  }
  for (PadButton p : binding.Pad) {
    line += separator;
    line += "pad:";
    line += PadButtonName(p);
    separator = ", ";
  }
  return line;
}

// Only sets states and never clears one, so states already held stay held. Confirm, Back and
// FullScreen map to -1 and add nothing.
void AddActionStates(const std::array<bool, kActionCount>& held, InputStates& states) {
  for (int i = 0; i < kActionCount; ++i)
    if (held[i] && kActionState[i] >= 0) states.Held[kActionState[i]] = true;
}

// Once one input of an action is found held, the || skips that action's remaining callbacks, so
// not every binding is necessarily asked.
std::array<bool, kActionCount> HeldActions(const Bindings& bindings,
                                           const std::function<bool(const KeyBinding&)>& keyHeld,
                                           const std::function<bool(PadButton)>& padHeld) {
  std::array<bool, kActionCount> held{};
  for (int i = 0; i < kActionCount; ++i) {
    for (const KeyBinding& k : bindings.Of[i].Keys)
      held[i] = held[i] || keyHeld(k);
    for (PadButton p : bindings.Of[i].Pad)
      held[i] = held[i] || padHeld(p);
  }
  return held;
}

}  // namespace velbrix
