#pragma once

#include <array>
#include <cstdint>

#include "core/call_site.h"
#include "sprites/game_services.h"
#include "sprites/sprite_pool.h"

namespace velbrix {

class CarOnRoad;
class TBullets;
class TWallSprite;

// Spawn indexes 1..56 of the course generator: 1..24 the obstacles, bonuses and scenery of a
// batch, 25..56 the traffic (odd: driving the player's way, even: oncoming).
inline constexpr int32_t kObstacleSpawnIndexes = 24;
inline constexpr int32_t kSpawnIndexes = 56;

// The road object kind rolled by spawn index i (kinds 24 and 25 have none).
constexpr uint8_t SpawnIndexKind(int32_t i) {
  return static_cast<uint8_t>(i <= kObstacleSpawnIndexes ? i - 1 : i + 1);
}

// One roll of the dice against chance p: draws r from 0, 1/32768, ..., 32767/32768 and
// succeeds when p > r.
bool RollAgainst(GameServices& game, double p);

// A random lane's left edge plus `offset`; a random wide lane's.
int32_t RandomLaneX(GameServices& game, int32_t offset);
int32_t RandomWideLaneX(GameServices& game, int32_t offset);

// The road of a race: the 30 road slots of live road objects, and the course generator that
// fills them while the player drives and sweeps away what is done.
class TCourse {
 public:
  static constexpr int32_t kRoadSlots = 30;

  // Road objects are made in the sprite tree of `game`, in memory kept by `pool`.
  TCourse(GameServices& game, SpritePool& pool);
  // Frees the road objects still there.
  ~TCourse();
  TCourse(const TCourse&) = delete;
  TCourse& operator=(const TCourse&) = delete;

  GameServices& Game;
  SpritePool& Pool;
  // The player's car and the projectiles, while the race has them.
  CarOnRoad* Car = nullptr;
  TBullets* Bullets = nullptr;

  // Slots 1..30 of live road objects.
  std::array<TWallSprite*, kRoadSlots + 1> RoadSlots{};
  std::array<uint8_t, kRoadSlots + 1> RoadSlotUsed{};
  // The course generator's state: the level's spawn weights (1..56), the step driven since the
  // last batch and what that batch placed, and whether the finish line is on its way.
  std::array<double, kSpawnIndexes + 1> SpawnChance{};
  double BatchDistance = 0;
  int32_t BatchSpawnCount = 0;
  uint8_t FinishSpawned = 0;
  // Where the finish line is, once it is on the road.
  double FinishLineY = -100.0;

  // Makes a road object of `kind` in the first free slot; it is dropped again when it would
  // overlap another.
  void SpawnObject(uint8_t kind);
  // The scenery, rolled every frame.
  void SpawnScenery();
  // The obstacles, bonuses and traffic of a frame of `level`, and its finish line.
  void SpawnRoadObjects(int32_t level);
  // Frees every road object.
  void KillAllRoadObjects(CallSite caller = CallSite::Here());
  // Frees the road objects that are done: played out, picked up or far off the road.
  void SweepRoadObjects(CallSite caller = CallSite::Here());
};

}  // namespace velbrix
