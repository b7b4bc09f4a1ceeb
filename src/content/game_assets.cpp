#include "content/game_assets.h"

#include <string>

#include "road/road_kinds.h"

namespace velbrix {

namespace {

using namespace road;

// The right-most lane a lane object can be put in, and the right-most wide lane: an object put
// there (plus its offset) must still end on the road.
constexpr int32_t kLastLane = kLanes.back();
constexpr int32_t kLastWideLane = kWideLanes.back();
// The right verge ends where the right panel begins.
constexpr int32_t kRoadsideRightEdge = kRightVergeX + kRightVergeWidth;

// What a road object's picture must be to fit where its kind is put: bonuses pulse between two
// patterns; an object put in a lane (lane start plus its offset) must end on the road; a fence
// may go on either verge, so it must fit the narrower left one; bushes and parked cars stand
// at fixed places on the verges.
PictureNeed RoadObjectNeed(const RoadKind& row) {
  PictureNeed need{.Name = std::string(row.Name), .MinPatterns = row.Animated ? 2 : 1};
  switch (row.Place) {
    case Placement::Lane:
    case Placement::Traffic:
      need.MaxWidth = kRoadRight - kLastLane - row.Offset;
      break;
    case Placement::WideLane:
      need.MaxWidth = kRoadRight - kLastWideLane - row.Offset;
      break;
    case Placement::Verge:
      need.MaxWidth = row.Side == kRightSide ? kRightVergeWidth : kLeftVergeWidth;
      break;
    case Placement::Roadside:
      need.MaxWidth =
          row.Side == kLeftSide ? kRoadLeft - row.FixedX : kRoadsideRightEdge - row.FixedX;
      break;
    case Placement::FinishLine:
      need.MaxWidth = kRoadRight - kRoadLeft;
      break;
    case Placement::None:
      break;
  }
  return need;
}

std::vector<PictureNeed> MakeMenuPictureNeeds() {
  std::vector<PictureNeed> n = {
      {"MMBackground"},
      // The same backdrop under its longer name; the game draws "MMBackground".
      {"MainMenuBackground"},
      {"NullCaption"},
      {"StartC"},
      {"OptionsC"},
      {"HSC"},
      {"HelpC"},
      {"VisitWWWC"},
      {"ExitC"},
      {"UpPanel"},
      {"DownPanel"},
      {"Window"},
      {"YesButton", 2},
      {"NoButton", 2},
      {"Cursor"},
      {"Options1_1"},
      {"Options1_2"},
      {"Options2_1"},
      {"Options2_2"},
      {"Options3_1"},
      {"Options3_2"},
      {"Options4"},
      {"OptButton_A"},
      {"OptButton_I"},
      {"OptB"},
      {"HSB"},
      {"ClearHS", 2},
      {"ViewHS", 2},
      {"HB"},
      {"Previous", 2},
      {"Next", 2},
      {"VelbrixICO"},
      {"SgB"},
  };
  // Main-menu button k shows its label at pattern k - 1; the exit button at pattern 0.
  for (int32_t k = 1; k <= 6; ++k) {
    n.push_back({"MM_" + std::to_string(k) + "_A", k < 6 ? k : 1});
    n.push_back({"MM_" + std::to_string(k) + "_I", k < 6 ? k : 1});
  }
  for (int32_t k = 1; k <= 4; ++k) {
    n.push_back({"MenuCar" + std::to_string(k) + "_A"});
    n.push_back({"MenuCar" + std::to_string(k) + "_I"});
  }
  return n;
}

std::vector<PictureNeed> MakeRacePictureNeeds() {
  std::vector<PictureNeed> n = {
      // The race screen. The road is drawn three times over, one above the other, and scrolls:
      // it must be at least as tall as the screen.
      {.Name = "Land", .MinHeight = kScreenHeight},
      {"LeftPanel"},
      {"RightPanel"},
      {"SmallCar"},
      {"Pointer"},
      {"PanelLife"},
      {"PanelLife2"},
      {"PanelLife3"},
      {"PanelLife4"},
      {"Null"},
      // The energy bar is drawn at the road's left edge.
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
      {"Window"},
      {"Cursor"},
      // The player's cars and what they draw on themselves.
      {"Car1"},
      {"Car2"},
      {"Car3"},
      {"Car4"},
      {"CarEngineBlue"},
      {"CarEngineRed"},
      {"CarEngineYellow"},
      {"EngineFire", 2},
      {"GunFire", 2},
      // Projectiles and explosions.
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
  };
  // Every road object kind's picture, in kind order.
  for (const RoadKind& row : kRoadKinds) {
    if (!row.Name.empty()) n.push_back(RoadObjectNeed(row));
  }
  // The weapon mounts of armed traffic, facing up and (with "_I") down the road.
  for (const char* mount : {"MG_Top", "MG_Left", "MG_Right", "R_Top", "R_Left", "R_Right"}) {
    n.push_back({mount});
    n.push_back({std::string(mount) + "_I"});
  }
  return n;
}

}  // namespace

const std::vector<PictureNeed>& MenuPictureNeeds() {
  static const std::vector<PictureNeed> needs = MakeMenuPictureNeeds();
  return needs;
}

const std::vector<PictureNeed>& RacePictureNeeds() {
  static const std::vector<PictureNeed> needs = MakeRacePictureNeeds();
  return needs;
}

const std::vector<SoundNeed>& SoundNeeds() {
  static const std::vector<SoundNeed> needs = {
      {"B_Act"},         {"Engine", true},    {"Shot", true}, {"ShotR"},
      {"Bullet"},        {"BulletSmall"},     {"Bonus"},      {"BonusLost"},
      {"WallExplosion"}, {"PlayerExplosion"}, {"Water"},      {"Spike"},
      {"Tick"},          {"Finish"},          {"TimeOver"},   {"GameOver"},
  };
  return needs;
}

}  // namespace velbrix
