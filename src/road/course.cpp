// The course generator: road objects are rolled while the player drives, in 30 road slots.
#include "road/course.h"

#include <array>
#include <string>

#include "core/errors.h"
#include "media/asset_manifest.h"
#include "road/car_on_road.h"
#include "road/levels.h"
#include "road/road_kinds.h"
#include "road/wall_sprite.h"

namespace velbrix {

namespace {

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

// Road objects far outside the play area are dropped.
constexpr double kSweepBelowY = 1000;
constexpr double kSweepAboveY = -800;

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

bool RollAgainst(GameServices& game, double p) {
  const double r = game.Random(32768) / 32768.0;
  return p > r;
}

int32_t RandomLaneX(GameServices& game, int32_t offset) {
  return offset + road::kLanes[static_cast<size_t>(game.Random(8))];
}

int32_t RandomWideLaneX(GameServices& game, int32_t offset) {
  return offset + road::kWideLanes[static_cast<size_t>(game.Random(4))];
}

TCourse::TCourse(GameServices& game, SpritePool& pool) : Game(game), Pool(pool) {}

TCourse::~TCourse() {
  for (int32_t i = 1; i <= kRoadSlots; ++i) {
    if (RoadSlotUsed[i] == 1) delete RoadSlots[i];
  }
}

void TCourse::SpawnObject(uint8_t kind) {
  int32_t slot = 0;
  for (int32_t i = 1; i <= kRoadSlots; ++i) {
    if (RoadSlotUsed[i] == 0) {
      slot = i;
      break;
    }
  }
  if (slot == 0) return;  // the road is full
  // Taken before the object is made: its own overlap test skips this slot.
  RoadSlotUsed[slot] = 1;
  TWallSprite* object = nullptr;
  try {
    object = new (Pool) TWallSprite(*this, kind, slot);
  } catch (...) {
    RoadSlotUsed[slot] = 0;
    throw;
  }
  RoadSlots[slot] = object;
  if (object->Rejected == 1) {
    RoadSlotUsed[slot] = 0;
    delete object;
  } else {
    BatchSpawnCount += 1;
  }
}

void TCourse::SpawnScenery() {
  if (Car == nullptr) return;
  const double d = (1 / Game.SpeedFactor()) * (Car->Step() / 600) * 0.5 * 0.5;
  for (uint8_t kind : kSceneryKinds) {
    if (RollAgainst(Game, 0.2 * d)) SpawnObject(kind);
  }
}

void TCourse::SpawnRoadObjects(int32_t level) {
  if (Car == nullptr) return;
  const double c = Car->Step() / 60 * 0.5 * 0.5 * 0.5;

  // The finish line, once the level's distance is covered. Nothing else comes in that frame.
  if (Car->Distance() >= FinishDistance(level) && FinishSpawned == 0) {
    SpawnObject(kFinishKind);
    FinishSpawned = 1;
    return;
  }

  // Obstacles and bonuses, in batches of at most two; the low indexes come first.
  if (FinishSpawned == 0 && BatchDistance > kBatchSpacing) {
    BatchDistance = 0;
    BatchSpawnCount = 0;
    for (int32_t i = 1; i <= kObstacleSpawnIndexes; ++i) {
      if (RollAgainst(Game, SpawnChance[i] * c / 2)) SpawnObject(SpawnIndexKind(i));
      if (BatchSpawnCount >= kBatchLimit) break;
    }
  }

  // Traffic, every frame, also once the finish line is on its way.
  for (int32_t i = kObstacleSpawnIndexes + 1; i <= kSpawnIndexes; ++i) {
    if (RollAgainst(Game, c * SpawnChance[i] / 3)) SpawnObject(SpawnIndexKind(i));
  }
}

void TCourse::KillAllRoadObjects(CallSite caller) {
  RequireOutsideWalk(Game.SpriteTree(), "KillAllRoadObjects", caller);
  for (int32_t i = 1; i <= kRoadSlots; ++i) {
    if (RoadSlotUsed[i] != 1) continue;
    delete RoadSlots[i];  // frees the slot too
    RoadSlots[i] = nullptr;
    RoadSlotUsed[i] = 0;
  }
}

void TCourse::SweepRoadObjects(CallSite caller) {
  RequireOutsideWalk(Game.SpriteTree(), "SweepRoadObjects", caller);
  for (size_t i = 1; i < RoadSlots.size(); ++i) {
    if (RoadSlotUsed[i] != 1) continue;
    TWallSprite* o = RoadSlots[i];
    if (o == nullptr) continue;
    const bool lastPattern = o->CyclePos >= o->CycleLength - 1;
    const bool done = (lastPattern && !o->CanCollide && o->CyclePos > 0) || o->Y > kSweepBelowY ||
                      o->Y < kSweepAboveY || o->PickedUp == 1 || (o->Exploding == 1 && lastPattern);
    // The object gives its slot back as it goes.
    if (done) delete o;
  }
}

}  // namespace velbrix
