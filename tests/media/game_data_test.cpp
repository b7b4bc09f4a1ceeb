// The generated data files hold every picture and sound the game asks for by name, with as many
// patterns as it draws.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "media/picture_collection.h"
#include "media/wave_collection.h"

namespace velbrix {
namespace {

struct Wanted {
  std::string Name;
  int32_t MinPatterns = 1;
};

std::vector<Wanted> MenuPictures() {
  std::vector<Wanted> w = {
      {"MMBackground"}, {"NullCaption"},  {"StartC"},      {"OptionsC"},    {"HSC"},
      {"HelpC"},        {"VisitWWWC"},    {"ExitC"},       {"UpPanel"},     {"DownPanel"},
      {"Window"},       {"YesButton", 2}, {"NoButton", 2}, {"Cursor"},      {"Options1_1"},
      {"Options1_2"},   {"Options2_1"},   {"Options2_2"},  {"Options3_1"},  {"Options3_2"},
      {"Options4"},     {"OptButton_A"},  {"OptButton_I"}, {"OptB"},        {"HSB"},
      {"ClearHS", 2},   {"ViewHS", 2},    {"HB"},          {"Previous", 2}, {"Next", 2},
      {"VelbrixICO"},   {"SgB"},
  };
  // Main-menu button k shows its label at pattern k - 1; the exit button at pattern 0.
  for (int k = 1; k <= 6; ++k) {
    w.push_back({"MM_" + std::to_string(k) + "_A", k < 6 ? k : 1});
    w.push_back({"MM_" + std::to_string(k) + "_I", k < 6 ? k : 1});
  }
  for (int k = 1; k <= 4; ++k) {
    w.push_back({"MenuCar" + std::to_string(k) + "_A"});
    w.push_back({"MenuCar" + std::to_string(k) + "_I"});
  }
  return w;
}

std::vector<Wanted> RacePictures() {
  std::vector<Wanted> w = {
      {"Land"},
      {"LeftPanel"},
      {"RightPanel"},
      {"SmallCar"},
      {"Pointer"},
      {"PanelLife"},
      {"PanelLife2"},
      {"PanelLife3"},
      {"PanelLife4"},
      {"Null"},
      {"EnergyBar"},
      {"EnergyBarSmall"},
      {"CarEngineBlue"},
      {"CarEngineRed"},
      {"CarEngineYellow"},
      {"EngineFire", 2},
      {"GunFire", 2},
      {"BulletMGMy"},
      {"BulletMGMonster"},
      {"BulletG"},
      {"Rocket"},
      {"BulletExplosion", 17},
      {"RocketExplosion", 17},
      {"ExplosionSmall", 2},
      {"ExplosionBig", 2},
      {"BombExplosion", 2},
      {"ExplosionMicro"},
      {"PanelGun"},
      {"PanelGun2"},
      {"PanelRocket"},
      {"PanelRocket2"},
      {"PanelMegaBomb"},
      {"PanelEngine"},
      {"PanelShield"},
      {"Window"},
      {"Cursor"},
      {"Crack"},
      {"WaterSmall"},
      {"StonesSmall"},
      {"SpikesBig"},
      {"SpikesSmall"},
      {"WallSmall"},
      {"FenseLeft"},
      {"FenseRight"},
      {"BushLeft"},
      {"BushRight"},
      {"CarLeft"},
      {"CarRight"},
      {"FinishLine"},
      {"SignLeftBlue"},
      {"SignLeftRed"},
      {"SignRightBlue"},
      {"SignRightRed"},
  };
  for (const char* bonus :
       {"Gun", "Gun2", "Rockets", "Rockets2", "MegaBomb", "Energy", "Engine", "Shield"}) {
    w.push_back({bonus, 2});  // bonuses pulse
  }
  for (const char* mount : {"MG_Top", "MG_Left", "MG_Right", "R_Top", "R_Left", "R_Right"}) {
    w.push_back({mount});
    w.push_back({std::string(mount) + "_I"});
  }
  for (int k = 1; k <= 4; ++k)
    w.push_back({"Car" + std::to_string(k)});
  for (int k = 5; k <= 20; ++k) {
    w.push_back({"Car" + std::to_string(k)});
    w.push_back({"Car" + std::to_string(k) + "_Inv"});
  }
  return w;
}

class GameData : public ::testing::Test {
 protected:
  void SetUp() override { std::filesystem::current_path(VELBRIX_DATA_DIR); }
};

TEST_F(GameData, PictureCollectionsHoldEveryNamedPicture) {
  struct Collection {
    const char* File;
    std::vector<Wanted> Names;
  } collections[] = {{"Data/Res/Res1.dxg", MenuPictures()}, {"Data/Res/Res3.dxg", RacePictures()}};
  for (auto& c : collections) {
    TPictureCollection pictures;
    ASSERT_NO_THROW(pictures.LoadFromFile(c.File)) << c.File;
    for (const Wanted& w : c.Names) {
      const TPictureCollectionItem* item = pictures.Lookup(w.Name);
      ASSERT_NE(item, nullptr) << c.File << " lacks " << w.Name;
      EXPECT_GE(item->PatternCount(), w.MinPatterns) << c.File << ": " << w.Name;
      EXPECT_GT(item->Width(), 0) << w.Name;
      EXPECT_GT(item->Height(), 0) << w.Name;
    }
  }
}

TEST_F(GameData, SoundCollectionHoldsEverySoundWithTheLoopedOnesLooped) {
  TWaveCollection sounds;
  ASSERT_NO_THROW(sounds.LoadFromFile("Data/Res/Sounds.dxw"));
  for (const char* name : {"B_Act", "Engine", "Shot", "ShotR", "Bullet", "BulletSmall", "Bonus",
                           "BonusLost", "WallExplosion", "PlayerExplosion", "Water", "Spike",
                           "Tick", "Finish", "TimeOver", "GameOver"}) {
    const TWaveCollectionItem* item = sounds.Lookup(name);
    ASSERT_NE(item, nullptr) << name;
    const bool looped = std::string(name) == "Engine" || std::string(name) == "Shot";
    EXPECT_EQ(item->Looped, looped) << name;
    EXPECT_FALSE(item->Wave.Samples.empty()) << name;
  }
}

}  // namespace
}  // namespace velbrix
