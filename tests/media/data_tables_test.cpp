// The game's tables of plain numbers and names, written out as text and compared line by line
// with the copy kept in tests/fixtures/data_tables.txt: the sounds the game plays and which of
// them loop, the road's lanes and verges, and the spawn weights of the levels. A test that
// wants one of these numbers takes it from the game's own table; this file is where a changed
// number shows.
//
// A change to a table on purpose rewrites the kept copy:
//   VELBRIX_UPDATE_GOLDEN=1 ctest -R DataTables
// and the commit says why it changed.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "content/game_assets.h"
#include "media/asset_manifest.h"
#include "road/levels.h"
#include "road/road_kinds.h"

namespace velbrix {
namespace {

namespace fs = std::filesystem;

// A number as the shortest text that reads back as the same double.
std::string Exact(double v) {
  char text[32];
  for (int digits = 1; digits <= 17; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, v);
    if (std::strtod(text, nullptr) == v) break;
  }
  return text;
}

template <typename Numbers>
std::string Row(const std::string& name, const Numbers& numbers) {
  std::string line = name;
  for (const auto n : numbers)
    line += " " + std::to_string(n);
  return line + "\n";
}

std::string Tables() {
  std::ostringstream out;
  out << "# sounds: name, looped\n";
  for (const SoundNeed& s : SoundNeeds())
    out << s.Name << " " << (s.Looped ? "looped" : "once") << "\n";

  out << "\n# road: screen, lanes, verges\n";
  out << "screen " << road::kScreenWidth << " " << road::kScreenHeight << "\n";
  out << "land-x " << road::kLandX << "\n";
  out << "road " << road::kRoadLeft << " " << road::kRoadRight << "\n";
  out << "left-verge " << road::kLeftVergeX << " " << road::kLeftVergeWidth << "\n";
  out << "right-verge " << road::kRightVergeX << " " << road::kRightVergeWidth << "\n";
  // The bushes and parked cars stand at fixed places on the verges.
  std::array<int32_t, 4> roadsideX{};
  for (size_t i = 0; i < roadsideX.size(); ++i)
    roadsideX[i] = RoadKindRow(static_cast<uint8_t>(road_kinds::kBushLeft + i)).FixedX;
  out << Row("roadside-x", roadsideX);
  out << Row("lanes", road::kLanes);
  out << Row("wide-lanes", road::kWideLanes);

  out << "\n# spawn weights by spawn index: level 1, then level 2 and later\n";
  for (int32_t level : {1, 2}) {
    std::vector<double> w;
    FillSpawnChance(level, w);
    for (size_t i = 1; i < w.size(); ++i)
      out << "level-" << level << " " << i << " " << Exact(w[i]) << "\n";
  }
  return out.str();
}

bool Updating() {
  const char* v = std::getenv("VELBRIX_UPDATE_GOLDEN");
  return v != nullptr && std::string(v) == "1";
}

TEST(DataTables, AreAsKept) {
  const fs::path kept = fs::path(VELBRIX_FIXTURE_DIR) / "data_tables.txt";
  const std::string now = Tables();
  if (Updating()) {
    std::ofstream(kept, std::ios::binary) << now;
    return;
  }
  std::ifstream in(kept, std::ios::binary);
  ASSERT_TRUE(in) << kept << " is missing";
  const std::string was{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // Line by line, so that the message names the line that changed.
  std::istringstream a(was), b(now);
  std::string lineWas, lineNow;
  for (int line = 1;; ++line) {
    const bool moreWas = static_cast<bool>(std::getline(a, lineWas));
    const bool moreNow = static_cast<bool>(std::getline(b, lineNow));
    if (!moreWas && !moreNow) break;
    ASSERT_EQ(moreWas ? lineWas : "(end)", moreNow ? lineNow : "(end)")
        << kept << ", line " << line;
  }
}

// Past level 2 the weights stay as they are, and index 0 (no object) is never written.
TEST(DataTables, LevelsPastTheSecondKeepItsWeights) {
  std::vector<double> second;
  FillSpawnChance(2, second);
  for (int32_t level : {3, 10, 99}) {
    std::vector<double> w = {-1};
    FillSpawnChance(level, w);
    EXPECT_EQ(w[0], -1) << level;
    for (size_t i = 1; i < w.size(); ++i)
      EXPECT_EQ(w[i], second[i]) << "level " << level << ", index " << i;
  }
}

}  // namespace
}  // namespace velbrix
