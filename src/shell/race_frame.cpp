// The form's side of a race: the switch into a race and out of it, and the race frame, which
// moves and draws the race, draws the instruments, runs the level clock, the finish and the
// time-up, hands the player's controls to the car, asks the road for new objects and frees the
// finished ones. Also the screen shake after a heavy crash.
#include "media/asset_manifest.h"
#include "race/scroll_background.h"
#include "road/levels.h"
#include "shell/form.h"

namespace velbrix {

namespace {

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

}  // namespace

void TMForm::StartRace(CallSite caller) {
  RequireNoWalk("StartRace", caller);
  GameState& s = State;
  Audio.PlaySound("Engine");
  s.GameMode = modes::kRace;
  Audio.PlayModeMusic();
  s.ButtonCount = 0;
  HideSystemCursor();
  // The road.
  Background->SetImage(&FindImage(RacePictures(), "Land"));
  Background->X = road::kLandX;
  // The race, with its screen.
  Race = std::make_unique<TRace>(*this, *this, RoadObjectPool);
  Background->Race = Race.get();
  Race->SetUpScreen(static_cast<uint8_t>(s.SelectedCar));
  MDXTimer.SetEnabled(true);
  DrawSpeedNeedle();
  // The game begins at level 1 with its intro, on a still screen.
  Race->StopShake();
  s.Score = 0;
  s.Lives = 4;
  StartLevel(1);
}

void TMForm::EndRace(CallSite caller) {
  RequireNoWalk("EndRace", caller);
  Audio.StopSound("Engine");
  Audio.StopMusic();
  ShowSystemCursor();
  MDXTimer.SetEnabled(false);
  Background->X = 0;
  Background->Y = 0;
  // The race goes with its sprites, its road and its shake.
  Background->Race = nullptr;
  Race.reset();
}

void TMForm::DrawSpeedNeedle() {
  if (Race != nullptr) Race->DrawSpeedNeedle();
}

void TMForm::DrawRaceNumbers() {
  if (Race != nullptr) Race->DrawRaceNumbers();
}

void TMForm::UpdateHudPanels() {
  if (Race != nullptr) Race->UpdateHudPanels();
}

void TMForm::SetFigureStyle(FigureStyle style) {
  switch (style) {
    case FigureStyle::Level:
      Text.SetTextStyle(TextStyle::Level);
      break;
    case FigureStyle::Score:
      Text.SetTextStyle(TextStyle::Score);
      break;
    case FigureStyle::Time:
      Text.SetTextStyle(TextStyle::Time);
      break;
    case FigureStyle::AmmoDigits:
      Text.SetTextStyle(TextStyle::AmmoDigits);
      break;
    case FigureStyle::BonusSeconds:
      Text.SetTextStyle(TextStyle::BonusSeconds);
      break;
  }
}

void TMForm::RaceFrame(int32_t lagCount) {
  GameState& s = State;
  // A dialog holds the race; otherwise P pauses, Esc asks to finish, and everything moves.
  if (s.DialogState != Dialog::None) {
    DialogFrame(lagCount);
  } else {
    if (s.PausePressed != 0) OpenDialog(Dialog::Pause);
    // Not while shaking: the sprites are out of place then.
    if (s.EscPressed != 0 && !(Race != nullptr && Race->ShakeActive != 0)) {
      OpenDialog(Dialog::FinishRace);
    }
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
  TMyCarSprite* car = Race != nullptr ? Race->PlayerCar.Get() : nullptr;
  if (s.DialogState == Dialog::None && car != nullptr) {
    TRace& race = *Race;
    race.ShakeStep(Background);

    if (race.ProgressMarker != nullptr && race.ProgressMarker->Y > kMarkerTopY) {
      race.ProgressMarker->Y =
          kMarkerStartY - car->Distance * kMarkerTrack / FinishDistance(s.Level);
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
      } else if (car->Y > race.Course.FinishLineY) {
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

    if (car->Y < race.Course.FinishLineY && car->Finished == 0) {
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

    race.Course.SpawnScenery();
    race.Course.SpawnRoadObjects(s.Level);
    SweepRoadObjects();
  }
  PresentFrame();
}

void TMForm::SweepRoadObjects(CallSite caller) {
  RequireNoWalk("SweepRoadObjects", caller);
  if (Race != nullptr) Race->Course.SweepRoadObjects(caller);
}

void TMForm::StartLevel(int32_t n, CallSite caller) {
  RequireNoWalk("StartLevel", caller);
  GameState& s = State;
  TRace* race = Race.get();
  TMyCarSprite* car = race != nullptr ? race->PlayerCar.Get() : nullptr;
  if (race != nullptr) race->Course.FinishSpawned = 0;
  if (car != nullptr) {
    car->Finished = 0;
    car->StoppedAtFinish = 0;
    // The first level since the program started has a new car without bonuses.
    if (s.Level != 0) car->EndAllBonuses();
  }
  s.Level = n;
  if (car != nullptr) car->Status = CarStatus::Driving;
  if (race == nullptr) {
    OpenDialog(Dialog::LevelIntro);
    return;
  }
  race->Course.BatchDistance = 0;
  race->Course.BatchSpawnCount = 0;
  s.TimeLeft = TimeLimit(n);
  if (car != nullptr) {
    // Also takes back a running engine bonus.
    car->LoadCarType(static_cast<uint8_t>(s.SelectedCar));
    car->Heading = 0;
    car->Speed = 0;
    car->Distance = 0;
    car->TargetSpeed = 0;
    car->HandlingState = Handling::Normal;
    car->StateTime = 0;
    car->ControlsOn = 1;
    car->SetZ(4);
  }
  if (race->ProgressMarker != nullptr) race->ProgressMarker->Y = 225.0;
  race->Course.KillAllRoadObjects();
  race->Course.FinishLineY = -100.0;
  FillSpawnChance(n, race->Course.SpawnChance);
  if (race->Bullets != nullptr) race->Bullets->ClearBullets();
  OpenDialog(Dialog::LevelIntro);
}

void TMForm::RequestGameOver() {
  if (State.DialogState != Dialog::GameOver) RequestDialog(Dialog::GameOver);
}

}  // namespace velbrix
