#pragma once

#include <cstdint>

namespace velbrix {

struct GameState;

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
bool RollAgainst(GameState& state, double p);

}  // namespace velbrix
