#pragma once

#include <cstdint>

namespace velbrix {

struct GameState;

// The spawn indexes of the course generator, from 1: the kinds rolled in the batches of
// obstacles, bonuses and scenery, then the traffic kinds, each in kind order. GameState's
// SpawnChance holds the chance of each index.
int32_t ObstacleSpawnIndexes();
int32_t SpawnIndexes();

// The road object kind rolled by spawn index i (1..SpawnIndexes()).
uint8_t SpawnIndexKind(int32_t i);

// One roll of the dice against chance p: draws r from 0, 1/32768, ..., 32767/32768 and
// succeeds when p > r.
bool RollAgainst(GameState& state, double p);

}  // namespace velbrix
