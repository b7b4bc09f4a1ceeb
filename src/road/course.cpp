// The course generator: road objects are rolled while the player drives, in 30 road slots.
#include "road/course.h"

#include <algorithm>
#include <array>

#include "car/my_car.h"
#include "road/wall_sprite.h"
#include "shell/form.h"

namespace velbrix {

namespace {

constexpr int32_t kRoadSlots = 30;

// The scenery rolled every frame, whatever the level's weights.
constexpr std::array<uint8_t, 10> kSceneryKinds = {
    road_kinds::kFenseLeft,   road_kinds::kFenseRight,    road_kinds::kSignLeftBlue,
    road_kinds::kSignLeftRed, road_kinds::kSignRightBlue, road_kinds::kSignRightRed,
    road_kinds::kBushLeft,    road_kinds::kBushRight,     road_kinds::kCarLeft,
    road_kinds::kCarRight};

// A batch of obstacles and bonuses is rolled once per this much accumulated step, and places
// at most kBatchLimit objects.
constexpr double kBatchSpacing = 100;
constexpr int32_t kBatchLimit = 2;

}  // namespace

bool RollAgainst(GameState& state, double p) {
  const double r = state.Random(32768) / 32768.0;
  return p > r;
}

void TMForm::SpawnObject(uint8_t kind) {
  GameState& s = State;
  int32_t slot = 0;
  for (int32_t i = 1; i <= kRoadSlots; ++i) {
    if (s.RoadSlotUsed[i] == 0) {
      slot = i;
      break;
    }
  }
  if (slot == 0) return;  // the road is full
  // Taken before the object is made: its own overlap test skips this slot.
  s.RoadSlotUsed[slot] = 1;
  TWallSprite* object = nullptr;
  try {
    object = new (*this) TWallSprite(*this, kind, slot);
  } catch (...) {
    s.RoadSlotUsed[slot] = 0;
    throw;
  }
  s.RoadSlots[slot] = object;
  if (object->Rejected == 1) {
    s.RoadSlotUsed[slot] = 0;
    delete object;
  } else {
    s.BatchSpawnCount += 1;
  }
}

void TMForm::SpawnScenery() {
  const TMyCarSprite* car = State.PlayerCar;
  if (car == nullptr) return;
  const double d = (1 / State.SpeedFactor) * (car->Step / 600) * 0.5 * 0.5;
  for (uint8_t kind : kSceneryKinds) {
    if (RollAgainst(State, 0.2 * d)) SpawnObject(kind);
  }
}

void TMForm::SpawnRoadObjects() {
  GameState& s = State;
  TMyCarSprite* car = s.PlayerCar;
  if (car == nullptr) return;
  const double c = car->Step / 60 * 0.5 * 0.5 * 0.5;

  // The finish line, once the level's distance is covered. Nothing else comes in that frame.
  if (car->Distance >= FinishDistance(s.Level) && car->FinishSpawned == 0) {
    SpawnObject(road_kinds::kFinishLine);
    car->FinishSpawned = 1;
    return;
  }

  // Obstacles and bonuses, in batches of at most two; the low indexes come first.
  if (car->FinishSpawned == 0 && s.BatchDistance > kBatchSpacing) {
    s.BatchDistance = 0;
    s.BatchSpawnCount = 0;
    for (int32_t i = 1; i <= kObstacleSpawnIndexes; ++i) {
      if (RollAgainst(s, s.SpawnChance[i] * c / 2)) SpawnObject(SpawnIndexKind(i));
      if (s.BatchSpawnCount >= kBatchLimit) break;
    }
  }

  // Traffic, every frame, also once the finish line is on its way.
  for (int32_t i = kObstacleSpawnIndexes + 1; i <= kSpawnIndexes; ++i) {
    if (RollAgainst(s, c * s.SpawnChance[i] / 3)) SpawnObject(SpawnIndexKind(i));
  }
}

void TMForm::KillAllRoadObjects(CallSite caller) {
  RequireNoWalk("KillAllRoadObjects", caller);
  GameState& s = State;
  for (int32_t i = 1; i <= kRoadSlots; ++i) {
    if (s.RoadSlotUsed[i] != 1) continue;
    delete s.RoadSlots[i];  // frees the slot too
    s.RoadSlots[i] = nullptr;
    s.RoadSlotUsed[i] = 0;
  }
}

int32_t TMForm::FinishDistance(int32_t level) const {
  // Kept inside 32 bits for any level number.
  const int64_t d = 15000 + int64_t{13000} * ((int64_t{level} - 1) / 2);
  return static_cast<int32_t>(std::clamp<int64_t>(d, INT32_MIN, INT32_MAX));
}

}  // namespace velbrix
