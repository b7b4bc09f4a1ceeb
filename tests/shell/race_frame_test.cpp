// The race frame: the level clock, time-up, the finish and its time bonus, the controls and the
// fire sound, the screen shake and the sweep of finished road objects.

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "car/explosion.h"
#include "race/scroll_background.h"
#include "road/wall_sprite.h"
#include "shell/race_frame_fixture.h"

namespace velbrix {
namespace {

using testing::RaceFixture;

class RaceFrameTest : public RaceFixture {};

// TimeLeft drops by the 12 ms frame interval each frame, and a tick is recorded with the value
// left after that frame. Crossing 9000 from 10030 takes 86 frames, reaching 10030 - 1032 = 8998:
// 8998 / 1000 = 8 and 998 > 988. The loop stops at 2030 or below, so the crossings of 9000 down to
// 3000 are seen, seven in all.
TEST_F(RaceFrameTest, TheClockTicksOncePerSecondInItsLastTenSeconds) {
  BootToRace();
  State().TimeLeft = 10030;
  std::vector<int32_t> tickedAt;
  while (State().TimeLeft > 2030) {
    Sound().ClearEvents();
    Frames(1);
    if (Plays("Tick") > 0) tickedAt.push_back(State().TimeLeft);
  }
  // 10 000 is not crossed from below ten seconds; 9000 down to 3000 are.
  ASSERT_EQ(tickedAt.size(), 7u);
  for (size_t i = 0; i < tickedAt.size(); ++i) {
    EXPECT_EQ(tickedAt[i] / 1000, static_cast<int32_t>(8 - i)) << "just below a whole second";
    EXPECT_GT(tickedAt[i] % 1000, 1000 - 12);
  }
  // Eight seconds are still left, so no dialog has opened.
  EXPECT_EQ(State().DialogState, Dialog::None);
}

// With lives to spare, time-up shows "Time over" and takes one life; on the last life it shows
// "Game over" and leaves zero. Either way the car's energy is back at 100 and the sound plays
// once.
TEST_F(RaceFrameTest, TimeUpStopsTheCarThenCostsALife) {
  struct Case {
    int32_t Lives;
    Dialog Shown;
    const char* Sound;
    int32_t LivesAfter;
  } cases[] = {{3, Dialog::TimeOver, "TimeOver", 2}, {1, Dialog::GameOver, "GameOver", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Lives);
    BootToRace();
    State().Lives = c.Lives;
    State().TimeLeft = 0;
    // A rolling car with damage, so both the braking before the dialog and the energy reset are
    // visible.
    Car().Speed = 5;
    Car().Energy = 40;
    Frames(1);
    EXPECT_EQ(Car().HandlingState, Handling::Slowing) << "a rolling car is braked first";
    EXPECT_EQ(Car().TargetSpeed, 0);
    EXPECT_EQ(State().DialogState, Dialog::None);
    EXPECT_EQ(State().Lives, c.Lives);
    // Bounded so that a car that never comes to rest fails the test instead of hanging it.
    for (int i = 0; i < 300 && State().DialogState == Dialog::None; ++i)
      Frames(1);
    EXPECT_EQ(State().DialogState, c.Shown);
    EXPECT_EQ(State().Lives, c.LivesAfter);
    EXPECT_EQ(Car().Energy, 100);
    EXPECT_EQ(Plays(c.Sound), 1);
  }
}

TEST_F(RaceFrameTest, AfterTimeOverTheSameLevelStartsAgainWithItsFullTime) {
  BootToRace();
  State().Lives = 2;
  // A negative clock still counts as time up; the car has not started moving, so "Time over" opens
  // in this very frame.
  State().TimeLeft = -5;
  Frames(1);
  ASSERT_EQ(State().DialogState, Dialog::TimeOver);
  // 250 frames of 12 ms fill the 3000 ms of "Time over", and the 251st moves on to the level
  // intro.
  Frames(3000 / 12 + 1);
  EXPECT_EQ(State().DialogState, Dialog::LevelIntro) << "the level intro";
  EXPECT_EQ(State().Level, 1);
  EXPECT_EQ(State().TimeLeft, 60000);
  EXPECT_EQ(State().Lives, 1);
}

TEST_F(RaceFrameTest, GameOverWithAPoorScoreGoesBackToTheMenu) {
  BootToRace();
  State().Lives = 1;
  State().TimeLeft = 0;
  Frames(1);
  ASSERT_EQ(State().DialogState, Dialog::GameOver);
  // The dialog opened in the frame above; the menu may only come back on the 168th frame after it.
  Frames(167);
  EXPECT_EQ(State().DialogState, Dialog::GameOver) << "2000 ms are not over yet";
  Frames(1);
  EXPECT_EQ(State().GameMode, modes::kMainMenu);
  EXPECT_EQ(State().DialogState, Dialog::None);
  // Going back to the menu frees the race object.
  EXPECT_EQ(Form().Race, nullptr);
}

TEST_F(RaceFrameTest, TimeUpPastTheFinishLineCostsNoLife) {
  BootToRace();
  State().TimeLeft = 0;
  Road().FinishLineY = Car().Y + 10;
  Frames(1);
  // Four is the lives a new race starts with.
  EXPECT_EQ(State().Lives, 4);
  EXPECT_EQ(State().DialogState, Dialog::None);
  EXPECT_EQ(Car().Finished, 1) << "it finishes normally";
}

// 7350 ms left gives 7 whole seconds, each worth 5 points, so 100 + 7 × 5 = 135 and seven ticks.
TEST_F(RaceFrameTest, TheFinishCountsTheTimeLeftIntoTheScore) {
  BootToRace();
  State().Score = 100;
  State().TimeLeft = 7350 + 12;  // the clock still runs in the frame the line is crossed
  Road().FinishLineY = Car().Y + 10;
  // Fire is held across the finish to show that a finished car ignores it.
  Hold(InputState::Fire);
  Frames(1);
  EXPECT_EQ(Plays("Finish"), 1);
  EXPECT_EQ(Car().Status, CarStatus::Finished);
  EXPECT_EQ(Car().Finished, 1);
  EXPECT_EQ(Car().HandlingState, Handling::Slowing);
  EXPECT_EQ(Car().FireHeld, 0) << "a finished car does not fire";
  EXPECT_EQ(State().TimeLeft, 7350);
  Release();
  Sound().ClearEvents();
  int32_t frames = 0;
  // This ends when the level intro of level 2 opens; the 200-frame bound keeps a stalled count
  // from hanging.
  while (State().DialogState == Dialog::None && frames < 200) {
    Frames(1);
    ++frames;
  }
  EXPECT_EQ(Plays("Tick"), 7) << "one per whole second, 7 down to 1";
  EXPECT_EQ(State().Score, 135);
  EXPECT_EQ(State().Level, 2);
  EXPECT_EQ(State().DialogState, Dialog::LevelIntro);
  EXPECT_EQ(State().TimeLeft, 60000);
}

TEST_F(RaceFrameTest, ControlsReachTheCar) {
  BootToRace();
  Hold(InputState::Up);
  Hold(InputState::Left);
  Frames(1);
  EXPECT_EQ(Car().Throttle, 1);
  EXPECT_EQ(Car().SteerLeft, 1);
  EXPECT_EQ(Car().SteerRight, 0);
  Release();
  // A speed of 10 is set so that braking has something to take away.
  Car().Speed = 10;
  Hold(InputState::Down);
  Hold(InputState::Right);
  Frames(1);
  EXPECT_EQ(Car().Throttle, 0);
  EXPECT_EQ(Car().SteerRight, 1);
  // The car's move still had last frame's throttle; then the brake.
  EXPECT_NEAR(Car().Speed, 10 + 0.03 - 0.04, 1e-9);
  Frames(1);
  // With Up already off, the second frame only brakes: another 0.04 off, with no new throttle.
  EXPECT_NEAR(Car().Speed, 10 + 0.03 - 0.08, 1e-9) << "braked every frame while Down is held";
}

// Guns play "Shot" on the press, rockets set FireHeld silently, and the mega bomb sets BombHeld
// instead of FireHeld.
TEST_F(RaceFrameTest, FireAndTheShotSound) {
  enum Weapon { Gun, Gun2, Rockets, Rockets2, MegaBomb };
  struct Case {
    Weapon W;
    bool Shot;
    uint8_t FireHeld;
    uint8_t BombHeld;
  } cases[] = {
      {Gun, true, 1, 0},       {Gun2, true, 1, 0},      {Rockets, false, 1, 0},
      {Rockets2, false, 1, 0}, {MegaBomb, false, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.W);
    BootToRace();
    TMyCarSprite& car = Car();
    car.HasGun = c.W == Gun;
    car.HasGun2 = c.W == Gun2;
    car.HasRockets = c.W == Rockets;
    car.HasRockets2 = c.W == Rockets2;
    car.HasMegaBomb = c.W == MegaBomb;
    // With 20 rounds of ammo, running out plays no part in any case.
    car.Ammo = 20;
    Hold(InputState::Fire);
    Frames(1);
    EXPECT_EQ(Plays("Shot"), c.Shot ? 1 : 0);
    EXPECT_EQ(car.FireHeld, c.FireHeld);
    EXPECT_EQ(car.BombHeld, c.BombHeld);
    Frames(3);
    EXPECT_EQ(Plays("Shot"), c.Shot ? 1 : 0) << "only on a fresh press";
    Release();
    Frames(1);
    EXPECT_EQ(car.FireHeld, 0);
    EXPECT_EQ(car.BombHeld, 0);
  }
}

TEST_F(RaceFrameTest, CtrlFiresAndReleasingStopsTheShotOnlyIfTheCarWasFiring) {
  BootToRace();
  // Ctrl fires through its own key event, without the Fire input state being held.
  Form().HandleEvent({.Kind = WindowEventKind::KeyDown, .Key = keys::kCtrl, .Ctrl = true});
  Frames(1);
  EXPECT_EQ(Car().FireHeld, 1);
  EXPECT_EQ(Plays("Shot"), 1);
  Form().HandleEvent({.Kind = WindowEventKind::KeyUp, .Key = keys::kCtrl});
  Frames(1);
  EXPECT_EQ(Stops("Shot"), 1);

  // Held fire blocked by the bomb delay never started firing: the sound is left alone.
  Car().BombDelay = 5000;
  Hold(InputState::Fire);
  Frames(1);
  EXPECT_EQ(Car().FireHeld, 0);
  // The shot sound is started by hand and the events are cleared, so only a Stop issued by the
  // release could show up below.
  Form().Audio.PlaySound("Shot");
  Sound().ClearEvents();
  Release();
  Frames(1);
  EXPECT_EQ(Stops("Shot"), 0);
}

TEST_F(RaceFrameTest, PauseAndFinishRaceKeys) {
  BootToRace();
  // Tap holds the key for one frame and releases it for the next, giving a fresh press.
  Tap(InputState::Pause);
  EXPECT_EQ(State().DialogState, Dialog::Pause);
  Form().CloseDialog();
  // Esc opens "Finish race?", but not while the screen shakes.
  Race().StartShake();
  Tap(InputState::Finish);
  EXPECT_EQ(State().DialogState, Dialog::None);
  // This waits out the whole shake before trying Esc again.
  while (Race().ShakeActive != 0)
    Frames(1);
  Tap(InputState::Finish);
  EXPECT_EQ(State().DialogState, Dialog::FinishRace);
}

TEST_F(RaceFrameTest, TheProgressMarkerFollowsTheDistanceUntilItReachesTheTop) {
  BootToRace();
  Car().Distance = 7500;
  Frames(1);
  // At 7500 the marker sits at 225 - 7500 × 185 / 15000 = 132.5.
  EXPECT_DOUBLE_EQ(Race().ProgressMarker->Y, 225 - Car().Distance * 185 / 15000);
  // From the top at 40, a distance of 0 would give 225 by the formula; the marker must not move
  // back down.
  Race().ProgressMarker->Y = 40;
  Car().Distance = 0;
  Frames(1);
  EXPECT_EQ(Race().ProgressMarker->Y, 40) << "it stays at the top";
}

TEST_F(RaceFrameTest, TheShakePutsEverySpriteBackWhereItWas) {
  BootToRace();
  // The positions of all top-level sprites are taken before the shake, so any offset left over
  // afterwards is caught.
  TSpriteEngine& root = Form().MDXSpriteEngine.Engine();
  std::map<TSprite*, std::pair<double, double>> before;
  for (TSprite* s : root.Children())
    before[s] = {s->X, s->Y};
  TSprite* road = Form().Background;
  TSprite* panel = Race().LeftPanel;

  Race().StartShake();
  EXPECT_EQ(Race().ShakeSteps, 11);
  std::vector<double> panelX;
  int32_t calls = 0;
  // ShakeStep is called directly, so each call stands for one frame; the 1000-call bound stops a
  // shake that never ends.
  while (Race().ShakeActive != 0 && calls < 1000) {
    Race().ShakeStep(Form().Background);
    ++calls;
    panelX.push_back(panel->X);
  }
  // Ten moves of +5 and -5 in turn, one every 50 ms, and a last step that moves nothing.
  std::vector<double> moves;
  for (size_t i = 0; i < panelX.size(); ++i) {
    // Only real changes of X are kept, so steps that wait, and the final still step, leave no
    // entry.
    const double previous = i == 0 ? before[panel].first : panelX[i - 1];
    if (panelX[i] != previous) moves.push_back(panelX[i] - previous);
  }
  EXPECT_EQ(moves, (std::vector<double>{5, -5, 5, -5, 5, -5, 5, -5, 5, -5}));
  // A step at once, then ten more, each after the 50 ms wait has run out in 12 ms frames.
  EXPECT_EQ(calls, 1 + 10 * 6);
  EXPECT_EQ(Race().ShakeX, 0);
  EXPECT_EQ(Race().ShakeY, 0);
  for (TSprite* s : root.Children()) {
    EXPECT_EQ(s->X, before[s].first);
    EXPECT_EQ(s->Y, before[s].second);
  }
  EXPECT_EQ(road->X, 124) << "the road shifts itself as it draws";
}

// The last life lost in a crash as the time runs out: the game ends while the screen still
// shakes. The menu that follows, and the next race, are drawn where they belong.
TEST_F(RaceFrameTest, AShakeDoesNotOutliveTheRace) {
  BootToRace();
  State().Lives = 1;
  State().TimeLeft = 0;
  // The crash starts the shake, and with no time and one life left the same frame ends the game.
  Car().Crash();
  Frames(1);
  ASSERT_EQ(State().DialogState, Dialog::GameOver);
  ASSERT_EQ(Race().ShakeActive, 1) << "the game is over in the middle of the shake";
  ASSERT_NE(Race().ShakeX, 0);
  // This runs until the game-over dialog gives way to the menu, with a bound of 400 frames.
  for (int i = 0; i < 400 && State().GameMode == modes::kRace; ++i)
    Frames(1);
  ASSERT_EQ(State().GameMode, modes::kMainMenu);
  EXPECT_EQ(Form().Race, nullptr) << "the shake went with the race";

  // The menu's backdrop, drawn by itself, lies at (0, 0).
  Frames(1);
  // The backdrop drawn alone must match its image drawn at (0, 0) pixel for pixel, over the whole
  // 800 × 600 surface; any shake offset left behind would shift it.
  Surface& surface = Form().DrawSurface();
  surface.Fill(0);
  Form().Background->OnDraw();
  const std::vector<uint16_t> drawn(surface.Pixels(), surface.Pixels() + 800 * 600);
  surface.Fill(0);
  Draw(FindImage(Form().MDXImageList, "MMBackground"), surface, 0, 0, 0);
  const std::vector<uint16_t> expected(surface.Pixels(), surface.Pixels() + 800 * 600);
  EXPECT_TRUE(drawn == expected);

  // A new race starts still.
  Form().RemoveMainMenu();
  Form().StartRace();
  EXPECT_EQ(Race().ShakeActive, 0);
  EXPECT_EQ(Race().ShakeX, 0);
  EXPECT_EQ(Race().ShakeY, 0);
}

// Each case takes its own road slot from 1 upward, and the sweep must clear both the used flag and
// the pointer of exactly the freed objects.
TEST_F(RaceFrameTest, TheSweepFreesFinishedAndFarAwayRoadObjects) {
  struct Case {
    const char* What;
    double Y;
    double CyclePos;
    bool CanCollide;
    uint8_t PickedUp;
    uint8_t Exploding;
    bool Freed;
  } cases[] = {
      {"on the road", 100, 0, true, 0, 0, false},
      {"done acting, on its last pattern", 100, 3, false, 0, 0, true},
      {"done acting, animation not over", 100, 2, false, 0, 0, false},
      {"last pattern but still live", 100, 3, true, 0, 0, false},
      {"far below", 1000.5, 0, true, 0, 0, true},
      {"just at the bottom limit", 1000, 0, true, 0, 0, false},
      {"far above", -800.5, 0, true, 0, 0, true},
      {"just at the top limit", -800, 0, true, 0, 0, false},
      {"picked up", 100, 0, true, 1, 0, true},
      {"explosion over", 100, 3, true, 0, 1, true},
      {"explosion running", 100, 2.5, true, 0, 1, false},
  };
  BootToRace();
  int32_t slot = 0;
  std::vector<TWallSprite*> objects;
  for (const Case& c : cases) {
    ++slot;
    Road().RoadSlotUsed[slot] = 1;
    auto* o = new TWallSprite(Road(), road_kinds::kStonesSmall, slot);
    Road().RoadSlots[slot] = o;
    o->Y = c.Y;
    // With a cycle of 4 patterns, a CyclePos of 3 is the last one.
    o->CycleLength = 4;
    o->CyclePos = c.CyclePos;
    o->CanCollide = c.CanCollide;
    o->PickedUp = c.PickedUp;
    o->Exploding = c.Exploding;
    objects.push_back(o);
  }
  // One sweep is run over all eleven hand-placed objects at once.
  Form().SweepRoadObjects();
  slot = 0;
  for (const Case& c : cases) {
    ++slot;
    EXPECT_EQ(Road().RoadSlotUsed[slot], c.Freed ? 0 : 1) << c.What;
    EXPECT_EQ(Road().RoadSlots[slot] == nullptr, c.Freed) << c.What;
  }
}

}  // namespace
}  // namespace velbrix
