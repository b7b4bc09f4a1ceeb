// Levels: their clock, their length and their spawn weights.
#include "road/levels.h"

#include <algorithm>

#include "road/course.h"
#include "road/road_kinds.h"

namespace velbrix {

void FillSpawnChance(int32_t level, std::vector<double>& weights) {
  // Always from the base weights, never from the previous level's.
  const bool base = level == 1;
  weights.resize(static_cast<size_t>(SpawnIndexes()) + 1);
  for (int32_t i = 1; i <= SpawnIndexes(); ++i) {
    const RoadKind& row = RoadKindRow(SpawnIndexKind(i));
    weights[i] = base ? row.Weight : row.Weight * row.LevelFactor;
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
