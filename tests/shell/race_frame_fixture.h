#pragma once

// A booted game that is taken into a race as the car-selection screen does it, at 85 frames per
// second with the measured frame timing (12 ms a frame) already in force. It runs in a folder of
// its own, so that the high scores a test enters are not seen by another.

#include <algorithm>
#include <string>

#include "car/my_car.h"
#include "platform/headless/recording_sound.h"
#include "records/records_fixture.h"

namespace velbrix::testing {

class RaceFixture : public FreshFolderFixture {
 protected:
  // Start-up and a second of the menu (from then on a frame takes 12 ms). A second call starts
  // a new game, so that a table of cases can take one each.
  void BootToMenu() {
    if (booted_) Restart();
    booted_ = true;
    Boot();
    Frames(90);
    ASSERT_EQ(State().FrameInterval, 12);
  }
  // The menu until its panels and buttons have slid in.
  void BootToIdleMenu() {
    BootToMenu();
    ASSERT_TRUE(FramesUntilMenuIsStill());
    Frames(1);  // a first still frame, in which navigation gets ready
  }
  // A race with `car`. Unless `keepIntro`, its frame timer's first second, counted at the
  // nominal 85 frames per second, passes behind the level intro, which is then closed: from
  // there on a frame takes 12 ms again. With `keepIntro` no frame has run yet.
  void BootToRace(int32_t car = 1, bool keepIntro = false) {
    BootToMenu();
    Form().RemoveMainMenu();
    State().SelectedCar = car;
    Form().StartRace();
    if (!keepIntro) {
      ASSERT_TRUE(FramesUntil([this] { return Form().MDXTimer.FrameRate() != 0; }, 200,
                              "the race's first second to be counted"));
      ASSERT_EQ(State().FrameInterval, 12);
      ASSERT_EQ(State().DialogState, Dialog::LevelIntro);
      Form().CloseDialog();
    }
    Sound().ClearEvents();
  }

  TMyCarSprite& Car() { return *Race().PlayerCar; }
  void Hold(InputState s, bool held = true) { Held()[s] = held; }
  void Release() { Held() = InputStates{}; }

  // How often `name` started playing / was silenced since the events were last cleared.
  int32_t Plays(const std::string& name) {
    const auto& e = Sound().Events();
    return static_cast<int32_t>(std::count_if(e.begin(), e.end(), [&](const SoundEvent& x) {
      return x.Name == name && x.What != SoundEvent::Stop;
    }));
  }
  int32_t Stops(const std::string& name) {
    const auto& e = Sound().Events();
    return static_cast<int32_t>(std::count_if(e.begin(), e.end(), [&](const SoundEvent& x) {
      return x.Name == name && x.What == SoundEvent::Stop;
    }));
  }

  // A typed character, as the window delivers it between frames.
  void Type(uint8_t c) { Form().HandleEvent({.Kind = WindowEventKind::Char, .Char = c}); }
  // A key held down for one frame (its device state), then let go for one frame.
  void Tap(InputState s) {
    Hold(s);
    Frames(1);
    Hold(s, false);
    Frames(1);
  }

 private:
  bool booted_ = false;
};

}  // namespace velbrix::testing
