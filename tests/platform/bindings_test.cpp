// The player's controls: the text form of a binding, the defaults the keyboard always had, what
// a changed binding does, and taps shorter than a frame.

#include "platform/bindings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace velbrix {
namespace {

// The states held while exactly the named keys and pad buttons are held.
InputStates StatesHolding(const Bindings& bindings, std::initializer_list<std::string> keys,
                          std::initializer_list<PadButton> pad = {}) {
  // HeldActions takes one predicate for keys and one for pad buttons. AddActionStates then adds
  // the actions it returns to s as input states.
  InputStates s;
  AddActionStates(
      HeldActions(
          bindings,
          [&](const KeyBinding& k) {
            // A key binding that needs Alt always counts as not held. So Alt+Return for full
            // screen never fires here, while the plain Return binding still can.
            return !k.Alt && std::find(keys.begin(), keys.end(), k.Name) != keys.end();
          },
          [&](PadButton p) { return std::find(pad.begin(), pad.end(), p) != pad.end(); }),
      s);
  return s;
}

TEST(Bindings, DefaultsReadAsTheKeyboardAlwaysDidAndThePadsStandardLayout) {
  const Bindings d = Bindings::Defaults();
  EXPECT_EQ(FormatBindingLine(Action::Throttle, d[Action::Throttle]),
            "throttle = key:Up, key:Keypad 8, pad:up, pad:stick-up");
  EXPECT_EQ(FormatBindingLine(Action::Fire, d[Action::Fire]), "fire = key:Space, pad:south");
  EXPECT_EQ(FormatBindingLine(Action::MegaBomb, d[Action::MegaBomb]),
            "mega-bomb = key:Return, key:Keypad Enter, pad:right-shoulder");
  EXPECT_EQ(FormatBindingLine(Action::Finish, d[Action::Finish]), "finish = key:Escape, pad:east");
  EXPECT_EQ(FormatBindingLine(Action::FullScreen, d[Action::FullScreen]),
            "full-screen = key:Alt+Return, key:Alt+Keypad Enter");

  // Each key of the key table holds its own state, and only that one.
  const struct {
    const char* key;
    InputState state;
  } table[] = {
      {"Up", InputState::Up},
      {"Keypad 8", InputState::Up},
      {"Down", InputState::Down},
      {"Left", InputState::Left},
      {"Right", InputState::Right},
      {"P", InputState::Pause},
      {"Escape", InputState::Finish},
      {"Y", InputState::Yes},
      {"N", InputState::No},
      {"Space", InputState::Fire},
      {"Return", InputState::MegaBomb},
      {"Keypad Enter", InputState::MegaBomb},
  };
  // The whole Held set is compared, so a key that also switched on a second state fails just as
  // one that missed its own would.
  for (const auto& row : table) {
    InputStates expected;
    expected[row.state] = true;
    EXPECT_EQ(StatesHolding(d, {row.key}).Held, expected.Held) << row.key;
  }
  InputStates expected;
  expected[InputState::Left] = expected[InputState::Fire] = true;
  // A stick direction and a face button held together must give exactly Left and Fire, and nothing
  // else.
  EXPECT_EQ(StatesHolding(d, {}, {PadButton::StickLeft, PadButton::South}).Held, expected.Held);
}

TEST(Bindings, EveryLineReadsBackAsItWasWritten) {
  const Bindings d = Bindings::Defaults();
  Bindings read;
  // Each default line is formatted and parsed back. Every parsed action must match its index, and
  // the rebuilt table must then equal the defaults as a whole.
  for (int i = 0; i < kActionCount; ++i) {
    const std::string line = FormatBindingLine(static_cast<Action>(i), d.Of[i]);
    Action action{};
    Binding binding;
    std::string error;
    ASSERT_TRUE(ParseBindingLine(line, action, binding, error)) << line << ": " << error;
    EXPECT_EQ(action, static_cast<Action>(i)) << line;
    read.Of[i] = binding;
  }
  EXPECT_EQ(read, d);

  // Spacing is free, and nothing bound is a binding too.
  Action action{};
  Binding binding;
  std::string error;
  // Spaces before, after and around the comma are all accepted, and a pad entry may come before a
  // key entry. The result still holds F1 in the key list and Start in the pad list.
  ASSERT_TRUE(ParseBindingLine("  pause=pad:start ,key:F1  ", action, binding, error)) << error;
  EXPECT_EQ(action, Action::Pause);
  EXPECT_EQ(binding, (Binding{{KeyBinding{"F1"}}, {PadButton::Start}}));
  // An empty right side parses to an empty binding, and that binding formats back with nothing
  // after the equals sign.
  ASSERT_TRUE(ParseBindingLine("yes =", action, binding, error)) << error;
  EXPECT_EQ(binding, Binding{});
  EXPECT_EQ(FormatBindingLine(Action::Yes, binding), "yes =");
}

TEST(Bindings, LinesThatDoNotReadAreRefusedAndLeaveTheBindingAlone) {
  // Each line breaks one rule: a missing equals sign, an unknown action, an unknown pad button, a
  // key without its prefix, an empty key name, and an empty entry between commas.
  for (const char* line : {"fire key:Space", "jump = key:Space", "fire = pad:triangle",
                           "fire = Space", "fire = key:", "fire = key:Space,, pad:south"}) {
    // Action and binding start with known values, so the test can see that a failed parse writes
    // neither of them.
    Action action = Action::Yes;
    Binding binding{{KeyBinding{"Q"}}, {}};
    std::string error;
    EXPECT_FALSE(ParseBindingLine(line, action, binding, error)) << line;
    EXPECT_FALSE(error.empty()) << line;
    EXPECT_EQ(action, Action::Yes) << line;
    EXPECT_EQ(binding, (Binding{{KeyBinding{"Q"}}, {}})) << line;
  }
}

TEST(Bindings, AChangedBindingChangesWhatTheKeyDoes) {
  Bindings b = Bindings::Defaults();
  Action action{};
  Binding binding;
  std::string error;
  ASSERT_TRUE(ParseBindingLine("fire = key:F, pad:west", action, binding, error)) << error;
  // The parsed action is the index, so only Fire's binding is replaced. That drops both Space and
  // the south button from Fire.
  b[action] = binding;
  EXPECT_TRUE(StatesHolding(b, {"F"})[InputState::Fire]);
  EXPECT_FALSE(StatesHolding(b, {"Space"})[InputState::Fire]);
  EXPECT_TRUE(StatesHolding(b, {}, {PadButton::West})[InputState::Fire]);
  EXPECT_FALSE(StatesHolding(b, {}, {PadButton::South})[InputState::Fire]);
  // The other actions keep their keys.
  EXPECT_TRUE(StatesHolding(b, {"Left"})[InputState::Left]);
}

TEST(PressLatch, ATapBetweenTwoSamplesCountsInTheNextOneOnly) {
  // Press records a tap that may already be over. Apply adds it to the next sample without
  // clearing the states held there, and the following sample no longer has it.
  PressLatch latch;
  latch.Press(InputState::Fire);  // pressed and already released
  InputStates first;
  first[InputState::Left] = true;  // held through the sample
  latch.Apply(first);
  EXPECT_TRUE(first[InputState::Fire]);
  EXPECT_TRUE(first[InputState::Left]);
  InputStates second;
  latch.Apply(second);
  EXPECT_FALSE(second[InputState::Fire]);
}

}  // namespace
}  // namespace velbrix
