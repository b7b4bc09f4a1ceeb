#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/call_site.h"
#include "sprites/game_services.h"
#include "sprites/sprite_pool.h"

namespace velbrix {

class CarOnRoad;
class TBullets;
class TWallSprite;

// The spawn indexes of the course generator, from 1: the kinds rolled in the batches of
// obstacles, bonuses and scenery, then the traffic kinds, each in kind order. The
// course's SpawnChance holds the chance of each index.
int32_t ObstacleSpawnIndexes();
int32_t SpawnIndexes();

// The road object kind rolled by spawn index i (1..SpawnIndexes()).
uint8_t SpawnIndexKind(int32_t i);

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
  // The course generator's state: the level's spawn weights, the step driven since the
  // last batch and what that batch placed, and whether the finish line is on its way.
  std::vector<double> SpawnChance = std::vector<double>(SpawnIndexes() + 1);  // 1..SpawnIndexes()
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
