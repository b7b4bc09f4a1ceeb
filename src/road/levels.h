#pragma once

#include <cstdint>
#include <vector>

namespace velbrix {

// The spawn weights of `level` into weights[1..SpawnIndexes()], from the weights and level
// factors of the road object kinds: level 1 uses the weights; every later level the weights
// times the factors, taken in double precision. Element 0 is left as it is.
void FillSpawnChance(int32_t level, std::vector<double>& weights);

// How long the clock of `level` runs, in ms, and how far the car drives to its finish line.
int32_t TimeLimit(int32_t level);
int32_t FinishDistance(int32_t level);

}  // namespace velbrix
