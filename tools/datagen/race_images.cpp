// Every picture of the race collection, and a check that the set is complete and that each
// picture fits where the game puts it.

#include <map>
#include <stdexcept>
#include <string>

#include "datagen/generated.h"
#include "datagen/race_parts.h"

namespace velbrix::datagen {

namespace {

using race::kLeftVergeMaxWidth;
using race::kRightVergeMaxWidth;
using race::kRoadLeft;
using race::kRoadRight;

// The right-most lane a lane object can be put in starts at 561 + its offset; it must still
// end on the road.
constexpr int kLastLane = 561;
constexpr int kLastWideLane = 505;
// The right verge ends where the right panel begins.
constexpr int kVergeRightEdge = race::kScreenWidth - 1 - race::kRightPanelWidth;

struct Requirement {
  std::string name;
  int minPatterns;  // the game shows patterns 0 .. minPatterns - 1
  int maxWidth;     // 0 = any
};

std::vector<Requirement> Requirements() {
  std::vector<Requirement> r = {
      // Race screen.
      {"Land", 1, 0},
      {"LeftPanel", 1, 0},
      {"RightPanel", 1, 0},
      {"SmallCar", 1, 0},
      {"Pointer", 1, 0},
      {"PanelLife", 1, 0},
      {"PanelLife2", 1, 0},
      {"PanelLife3", 1, 0},
      {"PanelLife4", 1, 0},
      {"Null", 1, 0},
      {"EnergyBar", 1, kRoadRight - kRoadLeft},
      {"EnergyBarSmall", 1, 10},
      // Weapon lamps stand 20 apart; the bonus lamps at 691 and 746.
      {"PanelGun", 1, 20},
      {"PanelGun2", 1, 20},
      {"PanelRocket", 1, 20},
      {"PanelRocket2", 1, 20},
      {"PanelMegaBomb", 1, 20},
      {"PanelEngine", 1, 55},
      {"PanelShield", 1, 53},
      {"Window", 1, 0},
      {"Cursor", 1, 0},
      // The player's car and what it draws on itself.
      {"Car1", 1, 0},
      {"Car2", 1, 0},
      {"Car3", 1, 0},
      {"Car4", 1, 0},
      {"CarEngineBlue", 1, 0},
      {"CarEngineRed", 1, 0},
      {"CarEngineYellow", 1, 0},
      {"EngineFire", 1, 0},
      {"GunFire", 1, 0},
      // Projectiles and explosions.
      {"BulletMGMy", 1, 0},
      {"BulletMGMonster", 1, 0},
      {"BulletG", 1, 0},
      {"Rocket", 1, 0},
      {"BulletExplosion", 17, 0},
      {"RocketExplosion", 17, 0},
      {"ExplosionSmall", 1, 0},
      {"ExplosionBig", 1, 0},
      {"BombExplosion", 1, 0},
      {"ExplosionMicro", 1, 0},
      // Road objects put in a lane (lane start plus their offset) must end on the road.
      {"Crack", 1, kRoadRight - kLastLane - 4},
      {"WaterSmall", 1, kRoadRight - kLastLane - 1},
      {"StonesSmall", 1, kRoadRight - kLastLane - 4},
      {"SpikesBig", 1, kRoadRight - kLastWideLane + 1},
      {"SpikesSmall", 1, kRoadRight - kLastLane + 2},
      {"WallSmall", 1, kRoadRight - kLastLane - 1},
      // Verge objects: fences go on either verge, so they must fit the narrower left one.
      {"FenseLeft", 1, kLeftVergeMaxWidth},
      {"FenseRight", 1, kLeftVergeMaxWidth},
      {"SignLeftBlue", 1, kLeftVergeMaxWidth},
      {"SignLeftRed", 1, kLeftVergeMaxWidth},
      {"SignRightBlue", 1, kRightVergeMaxWidth},
      {"SignRightRed", 1, kRightVergeMaxWidth},
      // Bushes and parked cars stand at fixed places on the verges.
      {"BushLeft", 1, kRoadLeft - 128},
      {"BushRight", 1, kVergeRightEdge - 621},
      {"CarLeft", 1, kRoadLeft - 125},
      {"CarRight", 1, kVergeRightEdge - 615},
      {"FinishLine", 1, kRoadRight - kRoadLeft},
  };
  for (const char* bonus :
       {"Gun", "Engine", "Shield", "Energy", "Gun2", "Rockets", "Rockets2", "MegaBomb"}) {
    r.push_back({bonus, 1, kRoadRight - kLastLane - 7});
  }
  for (const char* mount : {"MG_Top", "MG_Left", "MG_Right", "R_Top", "R_Left", "R_Right"}) {
    r.push_back({mount, 1, 0});
    r.push_back({std::string(mount) + "_I", 1, 0});
  }
  for (int model = 5; model <= 20; ++model) {
    for (const char* suffix : {"", "_Inv"}) {
      r.push_back({"Car" + std::to_string(model) + suffix, 1, kRoadRight - kLastLane - 1});
    }
  }
  return r;
}

// Throws when an item is missing, made twice, cut into fewer patterns than the game shows, or
// wider than its place allows.
void CheckRaceImages(const std::vector<TPictureCollectionItem>& items) {
  std::map<std::string, const TPictureCollectionItem*> byName;
  for (const auto& item : items) {
    if (!byName.emplace(item.Name, &item).second) {
      throw std::runtime_error("race picture \"" + item.Name + "\" is made twice");
    }
    if (item.Picture.Width % item.Width() != 0 || item.Picture.Height % item.Height() != 0) {
      throw std::runtime_error("race picture \"" + item.Name +
                               "\" is not a whole number of patterns");
    }
  }
  for (const Requirement& r : Requirements()) {
    auto it = byName.find(r.name);
    if (it == byName.end()) throw std::runtime_error("race picture \"" + r.name + "\" is missing");
    const TPictureCollectionItem& item = *it->second;
    if (item.PatternCount() < r.minPatterns) {
      throw std::runtime_error("race picture \"" + r.name + "\" has " +
                               std::to_string(item.PatternCount()) + " patterns, needs " +
                               std::to_string(r.minPatterns));
    }
    if (r.maxWidth > 0 && item.Width() > r.maxWidth) {
      throw std::runtime_error("race picture \"" + r.name + "\" is " +
                               std::to_string(item.Width()) + " wide, at most " +
                               std::to_string(r.maxWidth) + " fits");
    }
  }
  // The road is drawn at x 124 three times over, one above the other, and scrolls: it must be
  // at least as tall as the screen and reach from the left panel to the right one.
  const RgbImage& land = byName["Land"]->Picture;
  const int leftEdge = byName["LeftPanel"]->Width();
  const int rightEdge = race::kScreenWidth - 1 - byName["RightPanel"]->Width();
  if (land.Height < race::kScreenHeight || leftEdge < race::kLandX ||
      race::kLandX + land.Width < rightEdge) {
    throw std::runtime_error("race picture \"Land\" leaves a gap beside the side panels");
  }
}

}  // namespace

std::vector<TPictureCollectionItem> GenerateRaceImages() {
  std::vector<TPictureCollectionItem> items;
  for (auto group : {race::RaceHudImages, race::RaceCarImages, race::RaceRoadImages,
                     race::RaceBonusImages, race::RaceWeaponImages, race::RaceEffectImages}) {
    for (auto& item : group())
      items.push_back(std::move(item));
  }
  CheckRaceImages(items);
  return items;
}

}  // namespace velbrix::datagen
