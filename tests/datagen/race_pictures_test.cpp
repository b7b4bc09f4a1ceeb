// The generated race pictures, as the game loads them: what the eye relies on in the fire of a
// race beyond the sizes and pattern counts the game checks when it loads them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "media/asset_manifest.h"
#include "media/picture_collection.h"
#include "platform/surface.h"

namespace velbrix {
namespace {

class RacePictures : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const std::filesystem::path path =
        std::filesystem::path(VELBRIX_DATA_DIR) / "Data" / "Res" / "Res3.dxg";
    if (!std::filesystem::exists(path)) return;
    pictures_ = new TPictureCollection;
    pictures_->LoadFromFile(path.string());
  }
  static void TearDownTestSuite() {
    delete pictures_;
    pictures_ = nullptr;
  }
  void SetUp() override {
    if (!pictures_) GTEST_SKIP() << "the game data has not been generated in " << VELBRIX_DATA_DIR;
  }

  static const TPictureCollectionItem& Find(const char* name) {
    const TPictureCollectionItem& item = FindImage(*pictures_, name);
    EXPECT_GT(item.PatternCount(), 0) << name;
    return item;
  }

  // Which pixels of pattern `index` are drawn (not the key colour), row by row.
  static std::vector<bool> Mask(const TPictureCollectionItem& item, int index) {
    const Rect r = item.PatternRect(index);
    const uint16_t key = Rgb565(TColorToRgb(item.TransparentColor));
    std::vector<bool> mask;
    for (int y = r.Top; y < r.Bottom; ++y) {
      for (int x = r.Left; x < r.Right; ++x)
        mask.push_back(
            Rgb565(item.Picture.Pixels[static_cast<size_t>(y) * item.Picture.Width + x]) != key);
    }
    return mask;
  }

  static TPictureCollection* pictures_;
};

TPictureCollection* RacePictures::pictures_ = nullptr;

TEST_F(RacePictures, ExplosionsFillTheirCellsThenFade) {
  // The blasts the road objects, the cars and the projectiles turn into, with the share of
  // the cell the cloud fills at its height.
  const struct {
    const char* name;
    double fullest;
  } explosions[] = {{"ExplosionSmall", 0.45},  {"ExplosionBig", 0.45},   {"BombExplosion", 0.45},
                    {"RocketExplosion", 0.35}, {"BulletExplosion", 0.3}, {"ExplosionMicro", 0.3}};
  for (const auto& e : explosions) {
    SCOPED_TRACE(e.name);
    const TPictureCollectionItem& item = Find(e.name);
    std::vector<double> cover;
    for (int i = 0; i < item.PatternCount(); ++i) {
      const std::vector<bool> mask = Mask(item, i);
      cover.push_back(std::count(mask.begin(), mask.end(), true) / double(mask.size()));
    }
    const auto peak = std::max_element(cover.begin(), cover.end());
    // It grows from the first flash, fills much of its cell, and dies away at the end.
    EXPECT_GT(peak - cover.begin(), 0);
    EXPECT_GE(*peak, e.fullest);
    EXPECT_LT(cover.back(), *peak * 0.4);
    EXPECT_GT(cover.front(), 0) << "the first pattern is blank";
  }
}

TEST_F(RacePictures, RoadRepeatsWithoutASeam) {
  // The road picture is drawn three times one above the other as it scrolls: the step in tone
  // from its bottom row to its top row must be no larger than the steps between rows inside.
  // Tones are averaged over blocks across the road, so the fine grain does not hide a step.
  const TPictureCollectionItem& land = Find("Land");
  const RgbImage& p = land.Picture;
  const int left = road::kRoadLeft - road::kLandX + 12,
            right = road::kRoadRight - road::kLandX - 12;
  constexpr int kBlock = 16;
  auto blocks = [&](int y) {
    std::vector<double> tones;
    for (int x0 = left; x0 + kBlock <= right; x0 += kBlock) {
      double sum = 0;
      for (int x = x0; x < x0 + kBlock; ++x) {
        const uint32_t c = p.Pixels[static_cast<size_t>(y) * p.Width + x];
        sum += ((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF);
      }
      tones.push_back(sum / (3.0 * kBlock));
    }
    return tones;
  };
  auto step = [&](int a, int b) {
    const std::vector<double> ta = blocks(a), tb = blocks(b);
    double sum = 0;
    for (size_t i = 0; i < ta.size(); ++i)
      sum += std::abs(ta[i] - tb[i]);
    return sum / ta.size();
  };
  std::vector<double> inside;
  for (int y = 0; y + 1 < p.Height; ++y)
    inside.push_back(step(y, y + 1));
  std::sort(inside.begin(), inside.end());
  EXPECT_LE(step(p.Height - 1, 0), inside[inside.size() * 95 / 100]);
}

TEST_F(RacePictures, PlayersRoundsAndHostileRoundsDifferInShape) {
  // The machine-gun rounds of the two sides cross each other on the road; colour alone is not
  // enough to tell them apart at speed.
  const std::vector<bool> mine = Mask(Find("BulletMGMy"), 0);
  const std::vector<bool> theirs = Mask(Find("BulletMGMonster"), 0);
  ASSERT_EQ(mine.size(), theirs.size());
  int either = 0, different = 0;
  for (size_t i = 0; i < mine.size(); ++i) {
    either += mine[i] || theirs[i];
    different += mine[i] != theirs[i];
  }
  EXPECT_GE(different * 3, either);
}

}  // namespace
}  // namespace velbrix
