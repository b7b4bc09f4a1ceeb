// Levels: their clock, their length, their spawn weights, and the start of a level.
#include "road/levels.h"

#include <algorithm>

#include "car/bullets.h"
#include "car/explosion.h"
#include "car/my_car.h"
#include "road/course.h"
#include "road/road_kinds.h"
#include "shell/form.h"

namespace velbrix {

void FillSpawnChance(int32_t level, std::vector<double>& weights) {
  // Always from the base weights, never from the previous level's.
  const bool base = level == 1;
  weights.resize(static_cast<size_t>(SpawnIndexes()) + 1);
  for (int32_t i = 1; i <= SpawnIndexes(); ++i) {
    const RoadKind& row = RoadKindRow(SpawnIndexKind(i));
    weights[i] = base ? row.Weight : row.Weight * row.LevelFactor;
  }
}

int32_t TMForm::TimeLimit(int32_t level) const {
  // Kept inside 32 bits for any level number.
  const int64_t t = 60000 + int64_t{30000} * ((int64_t{level} - 1) / 2);
  return static_cast<int32_t>(std::clamp<int64_t>(t, INT32_MIN, INT32_MAX));
}

void TMForm::StartLevel(int32_t n, CallSite caller) {
  RequireNoWalk("StartLevel", caller);
  GameState& s = State;
  TMyCarSprite* car = s.PlayerCar;
  if (car != nullptr) {
    car->FinishSpawned = 0;
    car->Finished = 0;
    car->StoppedAtFinish = 0;
    // The first level since the program started has a new car without bonuses.
    if (s.Level != 0) car->EndAllBonuses();
  }
  s.Level = n;
  if (car != nullptr) car->Status = CarStatus::Driving;
  s.BatchDistance = 0;
  s.BatchSpawnCount = 0;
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
  if (s.ProgressMarker != nullptr) s.ProgressMarker->Y = 225.0;
  KillAllRoadObjects();
  s.FinishLineY = -100.0;
  FillSpawnChance(n, s.SpawnChance);
  if (s.Bullets != nullptr) s.Bullets->ClearBullets();
  OpenDialog(Dialog::LevelIntro);
}

}  // namespace velbrix
