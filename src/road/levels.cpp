// Levels: their clock, their length, their spawn weights, and the start of a level.
#include "road/levels.h"

#include <algorithm>

#include "car/bullets.h"
#include "car/explosion.h"
#include "car/my_car.h"
#include "shell/form.h"

namespace velbrix {

void FillSpawnChance(int32_t level, std::array<double, 57>& weights) {
  // Always from the base tables, never from the previous level's weights.
  const bool base = level == 1;
  for (size_t i = 0; i < BaseObstacleWeights.size(); ++i) {
    weights[1 + i] =
        base ? BaseObstacleWeights[i] : BaseObstacleWeights[i] * ObstacleWeightFactors[i];
  }
  for (size_t j = 0; j < BaseTrafficWeights.size(); ++j) {
    weights[25 + j] =
        base ? BaseTrafficWeights[j] : BaseTrafficWeights[j] * TrafficWeightFactors[j];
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
