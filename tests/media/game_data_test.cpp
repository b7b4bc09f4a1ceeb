// The data files the generator writes hold what the game needs of them, as its list of pictures
// and sounds says, and nothing the list does not know.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "content/game_assets.h"
#include "media/asset_manifest.h"
#include "media/picture_collection.h"
#include "media/wave_collection.h"

namespace velbrix {
namespace {

// Generated joins a relative file name onto the data folder given at build time by
// VELBRIX_DATA_DIR.
std::string Generated(const char* file) {
  return (std::filesystem::path(VELBRIX_DATA_DIR) / file).string();
}

// Names collects each need's Name into a set, so a name listed twice counts once. The size
// comparisons below rely on that.
template <typename Need>
std::set<std::string> Names(const std::vector<Need>& needs) {
  std::set<std::string> names;
  for (const Need& need : needs)
    names.insert(need.Name);
  return names;
}

// MissingPictures must report nothing, every item's name must be in the needs list (the set
// compares with case), and the item count must equal the number of distinct needed names. Together
// these leave no room for extra or repeated items.
TEST(GameData, PictureCollectionsHoldWhatTheGameDrawsAndNothingElse) {
  struct Collection {
    const char* File;
    const std::vector<PictureNeed>& Needs;
  } collections[] = {{"Data/Res/Res1.dxg", MenuPictureNeeds()},
                     {"Data/Res/Res3.dxg", RacePictureNeeds()}};
  for (const Collection& c : collections) {
    TPictureCollection pictures;
    ASSERT_NO_THROW(pictures.LoadFromFile(Generated(c.File))) << c.File;
    EXPECT_EQ(MissingPictures(pictures, c.Needs), std::vector<std::string>{}) << c.File;
    const std::set<std::string> known = Names(c.Needs);
    for (int32_t i = 0; i < pictures.Count(); ++i)
      EXPECT_EQ(known.count(pictures.Items(i).Name), 1u)
          << c.File << ": " << pictures.Items(i).Name;
    EXPECT_EQ(static_cast<size_t>(pictures.Count()), known.size()) << c.File;
  }
}

// Besides the name checks, each sound must hold at least one sample, so an empty wave counts as a
// failure even when its name is right.
TEST(GameData, SoundCollectionHoldsEverySoundWithTheLoopedOnesLooped) {
  TWaveCollection sounds;
  ASSERT_NO_THROW(sounds.LoadFromFile(Generated("Data/Res/Sounds.dxw")));
  EXPECT_EQ(MissingSounds(sounds, SoundNeeds()), std::vector<std::string>{});
  const std::set<std::string> known = Names(SoundNeeds());
  EXPECT_EQ(static_cast<size_t>(sounds.Count()), known.size());
  for (int32_t i = 0; i < sounds.Count(); ++i) {
    EXPECT_EQ(known.count(sounds.Items(i).Name), 1u) << sounds.Items(i).Name;
    EXPECT_FALSE(sounds.Items(i).Wave.Samples.empty()) << sounds.Items(i).Name;
  }
}

// The check itself: each kind of shortfall is found and said in one line.
TEST(GameData, WhatACollectionLacksIsSaidItemByItem) {
  // Each item breaks one kind of need, and "Rocket" is absent altogether. The messages follow the
  // order of the needs list and spell the name as the need does ("Land"), not as the item does
  // ("land").
  TPictureCollection pictures;
  TPictureCollectionItem wide;
  wide.Name = "WallSmall";
  wide.Picture.Width = 80;  // wider than the last lane leaves
  wide.Picture.Height = 10;
  pictures.Add(wide);
  TPictureCollectionItem grid;
  grid.Name = "BulletExplosion";
  grid.Picture.Width = 40;
  grid.Picture.Height = 10;
  // A picture 40 wide cut into patterns 10 wide gives 40 / 10 = 4 patterns.
  grid.PatternWidth = 10;  // 4 patterns of the 17 drawn
  pictures.Add(grid);
  TPictureCollectionItem low;
  low.Name = "land";  // letter case is no matter
  low.Picture.Width = 540;
  low.Picture.Height = 300;
  pictures.Add(low);
  // The 58 in the WallSmall need is the width limit that its message quotes. "Land" sets only
  // MinHeight.
  const std::vector<PictureNeed> needs = {{"WallSmall", 1, 58},
                                          {"BulletExplosion", 17},
                                          {.Name = "Land", .MinHeight = 600},
                                          {"Rocket"}};
  EXPECT_EQ(MissingPictures(pictures, needs),
            (std::vector<std::string>{
                "the picture \"WallSmall\" is 80 pixels wide, at most 58 fit",
                "the picture \"BulletExplosion\" has 4 patterns, at least 17 are drawn",
                "the picture \"Land\" is 300 pixels high, at least 600 are drawn",
                "the picture \"Rocket\" is missing",
            }));
}

}  // namespace
}  // namespace velbrix
