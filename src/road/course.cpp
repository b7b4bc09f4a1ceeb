// The course generator: road objects are rolled while the player drives, in 30 road slots.
#include "road/course.h"

#include <algorithm>
#include <array>
#include <string>

#include "car/my_car.h"
#include "core/errors.h"
#include "road/road_kinds.h"
#include "road/wall_sprite.h"
#include "shell/form.h"

namespace velbrix {

namespace {

constexpr int32_t kRoadSlots = 30;

// The kinds a roll makes, in kind order, and how many there are.
template <typename Pick>
constexpr int32_t CountKinds(Pick pick) {
  int32_t n = 0;
  for (const RoadKind& row : kRoadKinds)
    n += pick(row) ? 1 : 0;
  return n;
}
template <size_t N, typename Pick>
constexpr std::array<uint8_t, N> KindsWhere(Pick pick) {
  std::array<uint8_t, N> kinds{};
  size_t n = 0;
  for (size_t kind = 0; kind < kRoadKinds.size(); ++kind) {
    if (pick(kRoadKinds[kind])) kinds[n++] = static_cast<uint8_t>(kind);
  }
  return kinds;
}

constexpr auto kInBatch = [](const RoadKind& row) { return row.Spawn == Roll::Batch; };
constexpr auto kInTraffic = [](const RoadKind& row) { return row.Spawn == Roll::Traffic; };
constexpr auto kIsScenery = [](const RoadKind& row) { return row.Scenery; };

constexpr int32_t kObstacleSpawnIndexes = CountKinds(kInBatch);
constexpr int32_t kSpawnIndexes = kObstacleSpawnIndexes + CountKinds(kInTraffic);

// The kind of each spawn index: the batch kinds come first.
constexpr auto kSpawnIndexKinds = [] {
  constexpr auto batch = KindsWhere<kObstacleSpawnIndexes>(kInBatch);
  constexpr auto traffic = KindsWhere<kSpawnIndexes - kObstacleSpawnIndexes>(kInTraffic);
  std::array<uint8_t, kSpawnIndexes + 1> kinds{};
  for (size_t i = 0; i < batch.size(); ++i)
    kinds[1 + i] = batch[i];
  for (size_t i = 0; i < traffic.size(); ++i)
    kinds[1 + batch.size() + i] = traffic[i];
  return kinds;
}();

// The scenery rolled every frame, whatever the level's weights.
constexpr auto kSceneryKinds = KindsWhere<CountKinds(kIsScenery)>(kIsScenery);

// The finish line, made once the level is driven.
constexpr uint8_t kFinishKind =
    KindsWhere<1>([](const RoadKind& row) { return row.Spawn == Roll::Finish; })[0];
static_assert(CountKinds([](const RoadKind& row) { return row.Spawn == Roll::Finish; }) == 1,
              "one kind of finish line");

// A batch of obstacles and bonuses is rolled once per this much accumulated step, and places
// at most kBatchLimit objects.
constexpr double kBatchSpacing = 100;
constexpr int32_t kBatchLimit = 2;

}  // namespace

int32_t ObstacleSpawnIndexes() {
  return kObstacleSpawnIndexes;
}

int32_t SpawnIndexes() {
  return kSpawnIndexes;
}

uint8_t SpawnIndexKind(int32_t i) {
  if (i < 1 || i > kSpawnIndexes) throw GameError("There is no spawn index " + std::to_string(i));
  return kSpawnIndexKinds[static_cast<size_t>(i)];
}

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
    SpawnObject(kFinishKind);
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
