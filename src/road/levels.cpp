// Levels: their clock, their length and their spawn weights.
#include "road/levels.h"

#include <algorithm>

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

int32_t TimeLimit(int32_t level) {
  // Kept inside 32 bits for any level number.
  const int64_t t = 60000 + int64_t{30000} * ((int64_t{level} - 1) / 2);
  return static_cast<int32_t>(std::clamp<int64_t>(t, INT32_MIN, INT32_MAX));
}

int32_t FinishDistance(int32_t level) {
  // Kept inside 32 bits for any level number.
  const int64_t d = 15000 + int64_t{13000} * ((int64_t{level} - 1) / 2);
  return static_cast<int32_t>(std::clamp<int64_t>(d, INT32_MIN, INT32_MAX));
}

}  // namespace velbrix
