// The name spelt with the arrows or the pad: turning the last letter, adding the next one, and
// the controls' presses, repeats and the throttle still held from the race.

#include "screens/name_letters.h"

#include <gtest/gtest.h>

#include <string>

namespace velbrix {
namespace {

TEST(NameLetters, TurningTheLastLetter) {
  struct Case {
    std::string name;
    int step;
    std::string turned;
  };
  const Case cases[] = {
      {"", 1, "A"},       {"", -1, "A"},       {"AB", 1, "AC"},   {"AB", -1, "AA"},
      {"Z", 1, "0"},      {"9", 1, "."},       {" ", 1, "A"},     {"A", -1, " "},
      {"ACE", 40, "ACE"}, {"ACE", -41, "ACD"}, {"Bob", 1, "BoA"}, {"x\xe9", -1, "xA"},
  };
  for (const Case& c : cases) {
    std::string name = c.name;
    TurnLastLetter(name, c.step);
    EXPECT_EQ(name, c.turned) << "\"" << c.name << "\" turned " << c.step;
  }
}

TEST(NameLetters, AddingStopsAtTheLongestName) {
  std::string name;
  for (size_t i = 0; i < kMaxNameLength; ++i)
    EXPECT_TRUE(AddNameLetter(name));
  EXPECT_EQ(name, std::string(kMaxNameLength, 'A'));
  EXPECT_FALSE(AddNameLetter(name));
  EXPECT_EQ(name.size(), kMaxNameLength);
}

TEST(NameLetters, ControlsActWhenPressedAndRepeatWhenHeld) {
  using C = NameLetterControls;
  C controls;
  std::string name = "AB";
  // The throttle is still held from the race: nothing until it is let go and pressed again.
  controls.Start(C::kUp);
  for (int i = 0; i < 60; ++i)
    EXPECT_FALSE(controls.Frame(C::kUp, 15, name));
  EXPECT_EQ(name, "AB");
  controls.Frame(0, 15, name);
  EXPECT_TRUE(controls.Frame(C::kUp, 15, name));
  EXPECT_EQ(name, "AC");

  // Held: once on the press, then again after the pause and every so often.
  int turns = 1;
  for (int ms = 15; ms <= 1000; ms += 15)
    turns += controls.Frame(C::kUp, 15, name) ? 1 : 0;
  EXPECT_EQ(turns, 1 + 1 + (1000 - C::kRepeatDelayMs) / C::kRepeatEveryMs);
  // One long frame repeats once, not for every period it spans.
  std::string before = name;
  controls.Frame(C::kUp, 5000, name);
  TurnLastLetter(before, 1);
  EXPECT_EQ(name, before);

  // Up and down together cancel; right adds a letter once however long it is held; left rubs
  // out, repeating down to nothing and no further.
  name = "AB";
  controls.Frame(0, 15, name);
  EXPECT_FALSE(controls.Frame(C::kUp | C::kDown, 15, name));
  EXPECT_EQ(name, "AB");
  controls.Frame(0, 15, name);
  for (int i = 0; i < 100; ++i)
    controls.Frame(C::kRight, 15, name);
  EXPECT_EQ(name, "ABA");
  controls.Frame(C::kDown, 15, name);
  EXPECT_EQ(name, "AB ");
  controls.Frame(0, 15, name);
  for (int i = 0; i < 100; ++i)
    controls.Frame(C::kLeft, 15, name);
  EXPECT_EQ(name, "");
}

}  // namespace
}  // namespace velbrix
