#include "runner/script.h"

#include <gtest/gtest.h>

#include <sstream>

namespace velbrix::runner {
namespace {

InputScript ParseText(const std::string& text) {
  std::istringstream in(text);
  return InputScript::Parse(in, "test.script");
}

TEST(InputScript, HoldsKeysOverTheirFrames) {
  const InputScript s = ParseText(
      "# drive and fire\n"
      "10-20 hold Up Space\n"
      "15 hold Left shift   # a comment after a line\n"
      "\n"
      "30-31 hold Ctrl\n");
  EXPECT_FALSE(s.HeldAt(9)[InputState::Up]);
  EXPECT_TRUE(s.HeldAt(10)[InputState::Up]);
  EXPECT_TRUE(s.HeldAt(20)[InputState::Fire]);
  EXPECT_FALSE(s.HeldAt(21)[InputState::Up]);
  EXPECT_TRUE(s.HeldAt(15)[InputState::Left]);
  EXPECT_FALSE(s.HeldAt(16)[InputState::Left]);
  EXPECT_TRUE(s.HeldAt(15)[InputState::Shift]) << "names in any letter case";
  EXPECT_FALSE(s.HeldAt(16)[InputState::Shift]);
  // Ctrl is no device state: it reaches the game as a key going down and coming up.
  EXPECT_TRUE(s.CtrlHeldAt(31));
  ASSERT_EQ(s.EventsAt(30).size(), 1u);
  EXPECT_EQ(s.EventsAt(30)[0].Kind, WindowEventKind::KeyDown);
  EXPECT_EQ(s.EventsAt(30)[0].Key, keys::kCtrl);
  EXPECT_TRUE(s.EventsAt(31).empty());
  ASSERT_EQ(s.EventsAt(32).size(), 1u);
  EXPECT_EQ(s.EventsAt(32)[0].Kind, WindowEventKind::KeyUp);
}

TEST(InputScript, KeysTextAndMouseBecomeWindowEvents) {
  const InputScript s = ParseText(
      "5 key Enter\n"
      "6 key Alt+Enter\n"
      "7 key y\n"
      "8 type Ab #1\n"
      "9 click 400 300\n"
      "9 close\n");
  auto e5 = s.EventsAt(5);
  ASSERT_EQ(e5.size(), 3u);
  EXPECT_EQ(e5[0].Kind, WindowEventKind::KeyDown);
  EXPECT_EQ(e5[1].Kind, WindowEventKind::Char);
  EXPECT_EQ(e5[1].Char, 13);
  EXPECT_EQ(e5[2].Kind, WindowEventKind::KeyUp);
  EXPECT_TRUE(s.HeldAt(5)[InputState::MegaBomb]) << "a pressed key also shows in the devices";

  auto e6 = s.EventsAt(6);
  ASSERT_EQ(e6.size(), 2u) << "Alt+Enter types nothing";
  EXPECT_TRUE(e6[0].Alt);
  EXPECT_EQ(e6[0].Key, keys::kEnter);

  auto e7 = s.EventsAt(7);
  ASSERT_EQ(e7.size(), 3u);
  EXPECT_EQ(e7[0].Key, 'Y');
  EXPECT_EQ(e7[1].Char, 'y');
  EXPECT_TRUE(s.HeldAt(7)[InputState::Yes]);

  std::string typed;
  for (const auto& e : s.EventsAt(8))
    typed += static_cast<char>(e.Char);
  EXPECT_EQ(typed, "Ab #1") << "typed text keeps its '#'";

  auto e9 = s.EventsAt(9);
  ASSERT_EQ(e9.size(), 3u);
  EXPECT_EQ(e9[0].Kind, WindowEventKind::MouseMove);
  EXPECT_EQ(e9[1].Kind, WindowEventKind::Click);
  EXPECT_EQ(e9[1].X, 400);
  EXPECT_EQ(e9[1].Y, 300);
  EXPECT_EQ(e9[2].Kind, WindowEventKind::CloseRequest);
}

TEST(InputScript, GamepadButtonsPlayAsThePadsDefaultLayout) {
  const InputScript s = ParseText(
      "10-20 hold pad:stick-left pad:south Up\n"
      "30 pad south\n"
      "31 pad east\n"
      "32 pad start\n");
  const InputStates held = s.HeldAt(15);
  EXPECT_TRUE(held[InputState::Left]);
  EXPECT_TRUE(held[InputState::Fire]);
  EXPECT_TRUE(held[InputState::Up]);
  EXPECT_FALSE(s.HeldAt(21)[InputState::Left]);
  EXPECT_TRUE(s.EventsAt(15).empty()) << "a held button types nothing";
  // South confirms as Enter's character does, and fires; east goes back as Esc does.
  const auto e30 = s.EventsAt(30);
  ASSERT_EQ(e30.size(), 1u);
  EXPECT_EQ(e30[0].Kind, WindowEventKind::Char);
  EXPECT_EQ(e30[0].Char, keys::kEnter);
  EXPECT_TRUE(s.HeldAt(30)[InputState::Fire]);
  const auto e31 = s.EventsAt(31);
  ASSERT_EQ(e31.size(), 1u);
  EXPECT_EQ(e31[0].Char, keys::kEsc);
  EXPECT_TRUE(s.HeldAt(31)[InputState::Finish]);
  EXPECT_TRUE(s.EventsAt(32).empty());
  EXPECT_TRUE(s.HeldAt(32)[InputState::Pause]);
  EXPECT_FALSE(s.HeldAt(33)[InputState::Pause]);
}

TEST(InputScript, AfterAResizeTheMouseIsInWindowPixels) {
  InputScript s = ParseText(
      "5 click 400 300\n"
      "10 resize 1600 1200\n"
      "12 click 800 600\n"
      "20 resize 1000 600\n"
      "22 move 100 0\n"
      "22 move 50 599\n"
      "30 resize 1700 1300\n"
      "32 move 850 650\n");
  struct Case {
    int32_t Frame;
    size_t Event;
    bool Integer;
    int32_t X, Y;
  } const cases[] = {
      {5, 1, false, 400, 300},   // before any resize, the picture's own pixels
      {12, 1, false, 400, 300},  // twice the size
      {22, 0, false, 0, 0},      // bars of 100 beside the picture
      {22, 1, false, -50, 599},  // over the left bar
      {32, 0, false, 400, 300},  // 1700 x 1300 scales by 17/8, centred
      {32, 0, true, 400, 300},   // in whole multiples: by 2, bars all round
      {12, 1, true, 400, 300},
  };
  for (const Case& c : cases) {
    s.SetIntegerScale(c.Integer);
    const auto events = s.EventsAt(c.Frame);
    ASSERT_GT(events.size(), c.Event) << "frame " << c.Frame;
    EXPECT_EQ(events[c.Event].X, c.X) << "frame " << c.Frame << (c.Integer ? " integer" : "");
    EXPECT_EQ(events[c.Event].Y, c.Y) << "frame " << c.Frame << (c.Integer ? " integer" : "");
  }
}

TEST(InputScript, BadLinesAreRefusedNamingTheLine) {
  const char* bad[] = {
      "hold Up",         // no frame number
      "0 hold Up",       // frames count from 1
      "5-3 hold Up",     // backwards range
      "5 hold",          // no key
      "5 hold Jump",     // unknown key
      "5 key F13",       // unknown key
      "5-6 key Enter",   // a range on a one-frame action
      "5 move 10",       // missing coordinate
      "5 click x 3",     // not a number
      "5 type",          // nothing to type
      "5 fly",           // unknown action
      "5 close now",     // extra argument
      "5 pad",           // no button
      "5 pad square",    // unknown button
      "5-6 pad south",   // a range on a one-frame action
      "5 hold pad:z",    // unknown button held
      "5 resize 800",    // missing height
      "5 resize 0 600",  // no window
  };
  for (const char* line : bad) {
    try {
      ParseText(std::string("1 hold Up\n") + line + "\n");
      ADD_FAILURE() << "accepted: " << line;
    } catch (const ScriptError& e) {
      EXPECT_NE(std::string(e.what()).find("test.script:2:"), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace velbrix::runner
