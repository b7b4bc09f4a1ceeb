// The keyboard and a gamepad through the real SDL backend: a virtual game controller plugged in
// while the game runs drives the input states and the menus' Enter and Esc, and a tap shorter
// than a frame is not lost.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/sdl/sdl_platform.h"

namespace velbrix {
namespace {

class SdlInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The dummy display's window never has the focus; the pad is read all the same.
    SDL_SetHintWithPriority(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1", SDL_HINT_OVERRIDE);
    platform_ = std::make_unique<SdlPlatform>();
    Drain();
  }

  // Takes every pending window event; the characters among them are returned.
  std::vector<uint8_t> Drain() {
    std::vector<uint8_t> chars;
    WindowEvent event;
    while (platform_->PollEvent(event))
      if (event.Kind == WindowEventKind::Char) chars.push_back(event.Char);
    return chars;
  }

  void PushKey(Uint32 type, SDL_Scancode scancode, SDL_Keycode sym) {
    SDL_Event e{};
    e.type = type;
    e.key.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = scancode;
    e.key.keysym.sym = sym;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
  }

  std::unique_ptr<SdlPlatform> platform_;
};

TEST_F(SdlInputTest, AKeyTappedWithinOneFrameCountsInTheNextSample) {
  PushKey(SDL_KEYDOWN, SDL_SCANCODE_SPACE, SDLK_SPACE);
  PushKey(SDL_KEYUP, SDL_SCANCODE_SPACE, SDLK_SPACE);
  PushKey(SDL_KEYDOWN, SDL_SCANCODE_RETURN, SDLK_RETURN);
  PushKey(SDL_KEYUP, SDL_SCANCODE_RETURN, SDLK_RETURN);
  EXPECT_EQ(Drain(), std::vector<uint8_t>{keys::kEnter});
  InputStates s = platform_->GetInput().Sample();
  EXPECT_TRUE(s[InputState::Fire]);
  EXPECT_TRUE(s[InputState::MegaBomb]);
  s = platform_->GetInput().Sample();
  EXPECT_FALSE(s[InputState::Fire]);
  EXPECT_FALSE(s[InputState::MegaBomb]);

  // Rebound, the same tap does what its new binding says.
  Bindings b = Bindings::Defaults();
  b[Action::Fire] = Binding{{KeyBinding{"F"}}, {}};
  b[Action::Back] = Binding{{KeyBinding{"Backspace"}}, {}};
  platform_->Input().SetBindings(b);
  PushKey(SDL_KEYDOWN, SDL_SCANCODE_SPACE, SDLK_SPACE);
  PushKey(SDL_KEYDOWN, SDL_SCANCODE_F, SDLK_f);
  PushKey(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE);
  PushKey(SDL_KEYDOWN, SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE);
  EXPECT_EQ(Drain(), (std::vector<uint8_t>{keys::kEsc, keys::kBackspace}));
  s = platform_->GetInput().Sample();
  EXPECT_TRUE(s[InputState::Fire]);
  EXPECT_TRUE(s[InputState::Finish]);  // Esc still finishes: only its character moved
}

TEST_F(SdlInputTest, AVirtualGamepadPlaysInTheStandardLayout) {
  const int index = SDL_JoystickAttachVirtual(
      SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
  ASSERT_GE(index, 0) << SDL_GetError();
  ASSERT_TRUE(SDL_IsGameController(index));
  SDL_Joystick* stick = SDL_JoystickOpen(index);
  ASSERT_NE(stick, nullptr);
  Drain();
  ASSERT_TRUE(platform_->Input().HasGamepad());
  InputDevice& input = platform_->GetInput();

  // The south button fires and activates the lit button as Enter's character does; the east
  // button leaves as Esc does.
  SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
  EXPECT_EQ(Drain(), std::vector<uint8_t>{keys::kEnter});
  EXPECT_TRUE(input.Sample()[InputState::Fire]);
  SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, SDL_RELEASED);
  Drain();
  EXPECT_FALSE(input.Sample()[InputState::Fire]);
  SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_B, SDL_PRESSED);
  EXPECT_EQ(Drain(), std::vector<uint8_t>{keys::kEsc});
  EXPECT_TRUE(input.Sample()[InputState::Finish]);
  SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_B, SDL_RELEASED);
  Drain();

  // A press and release between two frames still counts once.
  SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_START, SDL_PRESSED);
  Drain();
  SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_START, SDL_RELEASED);
  Drain();
  EXPECT_TRUE(input.Sample()[InputState::Pause]);
  EXPECT_FALSE(input.Sample()[InputState::Pause]);

  // The d-pad and the left stick steer and move the highlight; yes and no are north and west.
  const struct {
    SDL_GameControllerButton button;
    InputState state;
  } buttons[] = {
      {SDL_CONTROLLER_BUTTON_DPAD_UP, InputState::Up},
      {SDL_CONTROLLER_BUTTON_DPAD_DOWN, InputState::Down},
      {SDL_CONTROLLER_BUTTON_DPAD_LEFT, InputState::Left},
      {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, InputState::Right},
      {SDL_CONTROLLER_BUTTON_Y, InputState::Yes},
      {SDL_CONTROLLER_BUTTON_X, InputState::No},
      {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, InputState::MegaBomb},
  };
  for (const auto& row : buttons) {
    SDL_JoystickSetVirtualButton(stick, row.button, SDL_PRESSED);
    Drain();
    InputStates expected;
    expected[row.state] = true;
    EXPECT_EQ(input.Sample().Held, expected.Held) << row.button;
    SDL_JoystickSetVirtualButton(stick, row.button, SDL_RELEASED);
    Drain();
    input.Sample();
  }
  SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, -30000);
  Drain();
  EXPECT_TRUE(input.Sample()[InputState::Left]);
  SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, -8000);  // barely off centre
  Drain();
  EXPECT_FALSE(input.Sample()[InputState::Left]);

  // Unplugged, it plays no more.
  SDL_JoystickClose(stick);
  ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0);
  Drain();
  EXPECT_FALSE(platform_->Input().HasGamepad());
}

}  // namespace
}  // namespace velbrix
