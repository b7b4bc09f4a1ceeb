#pragma once

#include <array>
#include <cstdint>

namespace velbrix {

// The spawn weights of the levels. Level 1 uses the base weights; every later level the base
// weights times the factors, taken in double precision.

// Spawn indexes 1..24 (element 0 is index 1): bonuses, hazards, the small wall, scenery.
inline constexpr std::array<double, 24> BaseObstacleWeights = {
    0,    0.05, 0.05, 0.08, 0.05, 0.05, 0.025, 0.025, 0.05, 0.05, 0.3, 0,
    0.05, 0.05, 0.1,  0.02, 0.05, 0.1,  0.1,   0.1,   0.1,  0.1,  0.1, 0.1};
inline constexpr std::array<double, 24> ObstacleWeightFactors = {
    1.2, 1.2, 1.2, 1.2, 1.2, 1.2, 1.2, 1.2, 1.2, 1.2, 1.2, 1.2,
    1.2, 1.2, 1.2, 1.2, 1.2, 1.2, 1.2, 1.2, 1.2, 1.2, 1.2, 1.2};

// Spawn indexes 25..56 (element 0 is index 25): traffic driving the player's way on the odd
// indexes, oncoming traffic on the even ones.
inline constexpr std::array<double, 32> BaseTrafficWeights = {
    0.005, 0.02,  0.005, 0.02,  0.005, 0.02,  0.005, 0.02,  0.005, 0.02,  0.005,
    0.02,  0.005, 0.02,  0.005, 0.02,  0.005, 0.02,  0.005, 0.02,  0.005, 0.02,
    0.005, 0.02,  0.005, 0.02,  0.005, 0.02,  0.005, 0.02,  0.005, 0.02};
inline constexpr std::array<double, 32> TrafficWeightFactors = {
    1.2, 1.4, 1.2, 1.4, 1.2, 1.4, 1.2, 1.4, 1.2, 1.4, 1.2, 1.4, 1.2, 1.4, 1.2, 1.4,
    1.2, 1.4, 1.2, 1.4, 1.2, 1.4, 1.2, 1.4, 1.2, 1.4, 1.2, 1.4, 1.2, 1.4, 1.2, 1.4};

// How long the clock of `level` runs, in ms, and how far the car drives to its finish line.
int32_t TimeLimit(int32_t level);
int32_t FinishDistance(int32_t level);

// The spawn weights of `level` into weights[1..56] (element 0 untouched).
void FillSpawnChance(int32_t level, std::array<double, 57>& weights);

}  // namespace velbrix
