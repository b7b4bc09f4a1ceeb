#include "road/road_kinds.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "road/course.h"

namespace velbrix {
namespace {

namespace fs = std::filesystem;
using namespace road_kinds;

// The table is kept as text beside the golden games. A change to a row on purpose rewrites it:
//   VELBRIX_UPDATE_GOLDEN=1 ctest -R RoadKindTable
// and the diff of the text shows what changed.
TEST(RoadKindTableTest, MatchesItsKeptCopy) {
  const fs::path kept = fs::path(VELBRIX_GOLDEN_DIR) / "road_kinds.txt";
  const std::string now = DescribeRoadKinds();
  const char* update = std::getenv("VELBRIX_UPDATE_GOLDEN");
  if (update != nullptr && std::string(update) == "1") {
    std::ofstream(kept, std::ios::binary) << now;
    GTEST_SKIP() << "rewrote " << kept;
  }
  std::ifstream in(kept, std::ios::binary);
  ASSERT_TRUE(in) << "no kept copy at " << kept;
  const std::string expected{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  EXPECT_EQ(now, expected);
}

TEST(RoadKindTableTest, EveryPictureBelongsToOneKind) {
  std::set<std::string> names;
  for (size_t kind = 0; kind < kRoadKinds.size(); ++kind) {
    const RoadKind& row = kRoadKinds[kind];
    if (row.Name.empty()) {
      EXPECT_EQ(row.Place, Placement::None) << kind;
      continue;
    }
    SCOPED_TRACE(std::string(row.Name));
    EXPECT_TRUE(names.insert(std::string(row.Name)).second) << "two kinds share a picture";
    EXPECT_NE(row.Place, Placement::None);
    EXPECT_EQ(RoadObjectName(static_cast<uint8_t>(kind)), row.Name);
    // Traffic drives, and only traffic comes in the traffic roll.
    EXPECT_EQ(row.Traffic, row.Place == Placement::Traffic);
    EXPECT_EQ(row.Traffic, row.Spawn == Roll::Traffic);
    EXPECT_EQ(row.Effect == Contact::Slow, row.SlowTo > 0);
  }
  EXPECT_EQ(RoadObjectName(static_cast<uint8_t>(kRoadKinds.size())), "");
  EXPECT_EQ(RoadObjectName(255), "");
}

// The spawn indexes run through the batch kinds, then the traffic kinds, each in kind order.
TEST(RoadKindTableTest, SpawnIndexesCoverTheRolledKindsInOrder) {
  int32_t index = 0;
  for (Roll roll : {Roll::Batch, Roll::Traffic}) {
    for (size_t kind = 0; kind < kRoadKinds.size(); ++kind) {
      if (kRoadKinds[kind].Spawn != roll) continue;
      ++index;
      EXPECT_EQ(SpawnIndexKind(index), kind) << index;
    }
    if (roll == Roll::Batch) {
      EXPECT_EQ(ObstacleSpawnIndexes(), index);
    }
  }
  EXPECT_EQ(SpawnIndexes(), index);
}

}  // namespace
}  // namespace velbrix
