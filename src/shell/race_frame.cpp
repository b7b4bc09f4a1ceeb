// The race frame: moves and draws the race, draws the instruments, runs the level clock, the
// finish and the time-up, hands the player's controls to the car, asks the road for new objects
// and frees the finished ones. Also the screen shake after a heavy crash.
#include "car/explosion.h"
#include "car/my_car.h"
#include "car/scroll_background.h"
#include "road/wall_sprite.h"
#include "shell/form.h"

namespace velbrix {

namespace {

constexpr int32_t kShakeSteps = 11;
constexpr int32_t kShakeStepMs = 50;
constexpr int32_t kShakeOffset = 5;
// The progress marker runs from y 225 (start) up to y 40 (finish).
constexpr double kMarkerStartY = 225;
constexpr double kMarkerTrack = 185;
constexpr double kMarkerTopY = 40;
// The clock ticks through its last ten seconds; after the finish the time left is counted out
// ten times faster, five points a second.
constexpr int32_t kTickFromMs = 10000;
constexpr int32_t kBonusCountRate = 10;
constexpr uint16_t kPointsPerSecondLeft = 5;
// A bonus that is off keeps this time, so its panel figure never runs down.
constexpr int32_t kIdleBonusTime = 100000;

// Road objects far outside the play area are dropped.
constexpr double kSweepBelowY = 1000;
constexpr double kSweepAboveY = -800;

}  // namespace

void TMForm::RaceFrame(int32_t lagCount) {
  GameState& s = State;
  // A dialog holds the race; otherwise P pauses, Esc asks to finish, and everything moves.
  if (s.DialogState != Dialog::None) {
    DialogFrame(lagCount);
  } else {
    if (s.PausePressed != 0) OpenDialog(Dialog::Pause);
    // Not while shaking: the sprites are out of place then.
    if (s.EscPressed != 0 && s.ShakeActive == 0) OpenDialog(Dialog::FinishRace);
    RenderScene(lagCount, true);
  }
  // A dialog ended the race.
  if (s.GameMode != modes::kRace) return;
  // The instruments.
  if (MDXDraw.CanDraw()) {
    DrawSpeedNeedle();
    DrawRaceNumbers();
    UpdateHudPanels();
  }
  // The race itself, while no dialog is open.
  TMyCarSprite* car = s.PlayerCar;
  if (s.DialogState == Dialog::None && car != nullptr) {
    ShakeStep();

    if (s.ProgressMarker != nullptr && s.ProgressMarker->Y > kMarkerTopY) {
      s.ProgressMarker->Y = kMarkerStartY - car->Distance * kMarkerTrack / FinishDistance(s.Level);
    }

    if (car->StoppedAtFinish != 0) {
      // The time bonus: what is left of the clock, counted out.
      if (s.TimeLeft <= 0) {
        StartLevel(s.Level + 1);
      } else {
        const int32_t seconds = s.TimeLeft / 1000;
        s.TimeLeft -= kBonusCountRate * s.FrameInterval;
        if (s.TimeLeft / 1000 < seconds) {
          Audio.PlaySound("Tick");
          car->AddScore(kPointsPerSecondLeft);
        }
      }
    } else if (s.TimeLeft <= 0) {
      // Time is up: the car rolls to a stop, and unless it made it past the finish line that
      // costs a life.
      if (car->Speed > 0) {
        car->HandlingState = Handling::Slowing;
        car->TargetSpeed = 0;
      } else if (car->Y > s.FinishLineY) {
        if (s.Lives > 0) {
          --s.Lives;
          car->Energy = 100;
        }
        OpenDialog(s.Lives == 0 ? Dialog::GameOver : Dialog::TimeOver);
      }
    } else if (car->Finished == 0) {
      // The clock stands still once the car is over the line.
      if (s.TimeLeft < kTickFromMs && (s.TimeLeft - s.FrameInterval) / 1000 < s.TimeLeft / 1000) {
        Audio.PlaySound("Tick");
      }
      s.TimeLeft -= s.FrameInterval;
    }

    if (car->Y < s.FinishLineY && car->Finished == 0) {
      Audio.PlaySound("Finish");
      car->Status = CarStatus::Finished;
      car->HandlingState = Handling::Slowing;
      car->TargetSpeed = 0;
      car->Finished = 1;
      car->FireHeld = 0;
      Audio.StopSound("Shot");
    }

    if (car->EngineBoost == 0) car->EngineTime = kIdleBonusTime;
    if (car->ShieldOn == 0) car->ShieldTime = kIdleBonusTime;

    car->Throttle = Input[InputState::Up] ? 1 : 0;
    if (Input[InputState::Down]) car->Brake();
    car->SteerLeft = Input[InputState::Left] ? 1 : 0;
    car->SteerRight = Input[InputState::Right] ? 1 : 0;

    if (Input[InputState::Fire] || s.CtrlDown != 0) {
      if (car->HasMegaBomb != 0) car->BombHeld = 1;
      const bool hasGun = car->HasGun != 0 || car->HasGun2 != 0;
      const bool hasWeapon = hasGun || car->HasRockets != 0 || car->HasRockets2 != 0;
      if (car->BombDelay <= 0 && car->Status == CarStatus::Driving && car->Finished == 0 &&
          car->FireHeld == 0 && hasWeapon) {
        // Rockets make their own sound at each shot.
        if (hasGun) Audio.PlaySound("Shot");
        car->FireHeld = 1;
      }
    } else {
      car->BombHeld = 0;
      if (car->FireHeld == 1) Audio.StopSound("Shot");
      car->FireHeld = 0;
    }
    // Enter or Shift sets off the mega bomb too, but not with a key still down from answering
    // a dialog or from Alt+Enter: that press was not meant for the bomb.
    const bool bombKey = Input[InputState::MegaBomb] || Input[InputState::Shift];
    if (!bombKey) s.BombKeysReady = 1;
    if (bombKey && s.BombKeysReady != 0 && car->HasMegaBomb != 0) car->BombHeld = 1;

    SpawnScenery();
    SpawnRoadObjects();
    SweepRoadObjects();
  }
  PresentFrame();
}

void TMForm::StartShake() {
  State.ShakeActive = 1;
  State.ShakeSteps = kShakeSteps;
  State.ShakeTimer = 0;
  State.ShakeX = kShakeOffset;
  State.ShakeY = kShakeOffset;
}

void TMForm::StopShake() {
  State.ShakeActive = 0;
  State.ShakeX = 0;
  State.ShakeY = 0;
  State.ShakeTimer = 0;
  State.ShakeSteps = 0;
}

void TMForm::ShakeStep() {
  GameState& s = State;
  if (s.ShakeActive == 0) return;
  if (s.ShakeTimer > 0) {
    s.ShakeTimer -= s.FrameInterval;
    return;
  }
  s.ShakeTimer = kShakeStepMs;
  if (--s.ShakeSteps == 0) {
    s.ShakeActive = 0;
    s.ShakeX = 0;
    s.ShakeY = 0;
  }
  // Every sprite but the road, which shifts itself by the offsets as it draws.
  TSpriteEngine& root = MDXSpriteEngine.Engine();
  for (TSprite* sprite : root.Children()) {
    if (sprite == static_cast<TSprite*>(Background)) continue;
    sprite->X += s.ShakeX;
    sprite->Y += s.ShakeY;
  }
  s.ShakeX = -s.ShakeX;
  s.ShakeY = -s.ShakeY;
}

void TMForm::SweepRoadObjects(CallSite caller) {
  RequireNoWalk("SweepRoadObjects", caller);
  GameState& s = State;
  for (size_t i = 1; i < s.RoadSlots.size(); ++i) {
    if (s.RoadSlotUsed[i] != 1) continue;
    TWallSprite* o = s.RoadSlots[i];
    if (o == nullptr) continue;
    const bool lastPattern = o->CyclePos >= o->CycleLength - 1;
    const bool done = (lastPattern && !o->CanCollide && o->CyclePos > 0) || o->Y > kSweepBelowY ||
                      o->Y < kSweepAboveY || o->PickedUp == 1 || (o->Exploding == 1 && lastPattern);
    // The object gives its slot back as it goes.
    if (done) delete o;
  }
}

}  // namespace velbrix
