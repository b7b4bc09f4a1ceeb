/*
 * Drives armed traffic cars through their move, fire and draw calls, and checks the hostile
 * bullets they leave and the weapon pictures drawn on them. TurretTest adds a 4 x 4 picture per
 * weapon name, each in its own colour, so a drawn mount can be found by colour. It also sets the
 * car's Step to 0 so nothing scrolls. Armed spawns a Car7 and pins it in place with zero own speed
 * and a lane-change timer too long to run out, so only the turret acts. A second generator started
 * from the same seed counts the draws the car should make.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "road/road_fixture.h"
#include "road/wall_sprite.h"

namespace velbrix {
namespace {

using road_kinds::TrafficKind;
using testing::kMountSize;

// The weapon pictures, each a block of its own colour.
const std::map<std::string, uint32_t> kMountColours = {
    {"MG_Top", 0xFF0000},    {"MG_Top_I", 0x00FF00}, {"MG_Left", 0x0000FF},
    {"MG_Left_I", 0xFFFF00}, {"MG_Right", 0xFF00FF}, {"MG_Right_I", 0x00FFFF},
    {"R_Top", 0xFF8000},     {"R_Top_I", 0x80FF00},  {"R_Left", 0x0080FF},
    {"R_Left_I", 0xFF0080},  {"R_Right", 0x8000FF},  {"R_Right_I", 0x00FF80},
};

class TurretTest : public testing::RoadTest {
 protected:
  void SetUp() override {
    RoadTest::SetUp();
    for (const auto& [name, colour] : kMountColours) {
      Form().MDXImageList3.Add(testing::Block(name, kMountSize, kMountSize, 1, colour));
    }
    Car->Step = 0;
  }

  // A traffic car at (x, y) that neither drives nor changes lanes.
  TWallSprite* Armed(Turret turret, bool oncoming, double x = 300, double y = 100) {
    TWallSprite* t = SpawnAt(TrafficKind(7, oncoming), x, y);
    t->TurretKind = turret;
    t->OwnSpeed = 0;
    t->LaneChangeTimer = 1000000;
    return t;
  }
};

TEST_F(TurretTest, BurstsOfTwoToFourVolleysEveryThreeSeconds) {
  // 12 ms a move: a burst every 251 moves; volleys 35 moves (420 ms) apart; the first volley of
  // the first burst at once, of every later burst 34 moves (408 ms) after the burst began.
  const std::vector<std::vector<int>> bursts = {{1, 36, 71, 106}, {286, 321, 356, 391}, {537, 572}};
  for (Turret turret : {Turret::None, Turret::RoofGun}) {
    for (uint32_t seed : {3u, 17u, 2024u}) {
      SCOPED_TRACE(seed);
      TWallSprite* t = Armed(turret, false);
      State().Rng.SetSeed(seed);
      RandomGenerator expected(seed);
      std::vector<int> wanted;
      for (const std::vector<int>& burst : bursts) {
        // One Random(3) per burst gives 2 to 4 volleys. The copy generator replays these draws in
        // the same order the car makes them.
        const int32_t volleys = expected.Random(3) + 2;
        EXPECT_GE(volleys, 2);
        EXPECT_LE(volleys, 4);
        // The third burst starts at move 537, so only its volleys at 537 and 572 fall within 600
        // moves. A burst of three or four volleys there is cut to two.
        for (int i = 0; i < volleys && i < static_cast<int>(burst.size()); ++i) {
          wanted.push_back(burst[i]);
        }
      }
      std::vector<int> fired;
      for (int move = 1; move <= 600; ++move) {
        t->OnMove(12);
        if (ActiveBullets() > 0) {
          EXPECT_EQ(ActiveBullets(), 1);
          fired.push_back(move);
          // The bullets are cleared after each shot, so every recorded move holds only the one
          // bullet of its volley.
          Bullets->ClearBullets();
        }
      }
      if (turret == Turret::None) {
        EXPECT_TRUE(fired.empty()) << "an unarmed car never fires";
      } else {
        EXPECT_EQ(fired, wanted);
      }
      EXPECT_EQ(State().Rng.Seed(), expected.Seed()) << "the clock runs for unarmed cars too";
      Road().KillAllRoadObjects();
    }
  }
}

TEST_F(TurretTest, VolleysLeaveFromTheWeapons) {
  struct Shot {
    Projectile kind;
    double x, y;
  };
  struct Case {
    Turret turret;
    bool oncoming;
    double y;
    std::vector<Shot> shots;
  } cases[] = {
      {Turret::RoofGun, false, 100.4, {{Projectile::MachineGunBullet, 317, 117}}},
      {Turret::RoofGun, true, 100.4, {{Projectile::MachineGunBullet, 317, 147}}},
      {Turret::RoofGun,
       false,
       -50.6,
       {{Projectile::MachineGunBullet, 317, -33}}},  // cut towards zero
      {Turret::SideGuns,
       false,
       100.4,
       {{Projectile::TwinGunBullet, 333, 100}, {Projectile::TwinGunBullet, 301, 100}}},
      {Turret::SideGuns,
       true,
       100.4,
       {{Projectile::TwinGunBullet, 335, 154}, {Projectile::TwinGunBullet, 299, 154}}},
      {Turret::RoofRockets, false, 100.4, {{Projectile::Rocket, 318, 98}}},
      {Turret::RoofRockets, true, 100.4, {{Projectile::Rocket, 316, 152}}},
      {Turret::SideRockets,
       false,
       100.4,
       {{Projectile::Rocket, 304, 79}, {Projectile::Rocket, 333, 79}}},
      {Turret::SideRockets,
       true,
       100.4,
       {{Projectile::Rocket, 304, 165}, {Projectile::Rocket, 333, 165}}},
      {Turret::SideRockets,
       false,
       -50.6,
       {{Projectile::Rocket, 304, -71}, {Projectile::Rocket, 333, -71}}},
      {Turret::SideRockets,
       true,
       -50.6,
       {{Projectile::Rocket, 304, 14}, {Projectile::Rocket, 333, 14}}},
  };
  // Worked case, a RoofGun driving up at (300.6, 100.4): X and Y are cut to 300 and 100, and the
  // gun fires from 17 across and 17 down, giving (317, 117). When oncoming, the Y offset is 47
  // instead. At Y -50.6 the cut gives -50 + 17 = -33.
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.turret) * 10 + c.oncoming);
    TWallSprite* t = Armed(c.turret, c.oncoming, 300.6, c.y);
    t->Width = 40;
    t->Height = 70;
    // The own speeds differ by direction, 30/14 oncoming and -45/14 driving up, so the
    // bullet-speed check shows that each bullet took its own car's speed.
    t->OwnSpeed = c.oncoming ? 30.0 / 14 : -45.0 / 14;
    Bullets->ClearBullets();
    t->FireTurret();
    ASSERT_EQ(ActiveBullets(), static_cast<int32_t>(c.shots.size()));
    for (size_t i = 0; i < c.shots.size(); ++i) {
      // Bullets fill from slot 1; slot 0 is skipped, as in the fixture's counts.
      const size_t slot = i + 1;
      EXPECT_EQ(Bullets->BulletKind[slot], c.shots[i].kind);
      EXPECT_EQ(Bullets->BulletX[slot], c.shots[i].x);
      EXPECT_EQ(Bullets->BulletY[slot], c.shots[i].y);
      // Straight along the road: ahead of a car that drives up, down from an oncoming one.
      EXPECT_EQ(Bullets->BulletSpeed[slot], c.oncoming ? 30.0 / 14 - 40 : 40 - 45.0 / 14);
      EXPECT_EQ(Bullets->BulletOwner[slot], Shooter::Hostile);
      EXPECT_EQ(Bullets->BulletAngle[slot], 0);
      EXPECT_EQ(Bullets->BulletHit[slot], 0);
    }
    Road().KillAllRoadObjects();
  }
}

TEST_F(TurretTest, VolleyIsLostWhenAllProjectilesFly) {
  // Thirty player bullets are put in flight first. The SideRockets volley due on the first move
  // then adds none and leaves slot 30 as the player's.
  for (int i = 0; i < 30; ++i)
    Bullets->AddBullet(0, Projectile::MachineGunBullet, 300, 300, 10, Shooter::Player);
  TWallSprite* t = Armed(Turret::SideRockets, false);
  t->OnMove(12);
  EXPECT_EQ(ActiveBullets(), 30);
  EXPECT_EQ(Bullets->BulletOwner[30], Shooter::Player);
  EXPECT_EQ(t->ShotTimer, 400) << "the burst goes on as if it had fired";
}

TEST_F(TurretTest, ExplodedCarNeitherFiresNorShowsItsWeapon) {
  TWallSprite* t = Armed(Turret::RoofGun, false);
  // After Explode the car draws nothing from the generator: seed 9 is unchanged after 300 moves,
  // so no burst or lane change was rolled.
  t->Explode();
  State().Rng.SetSeed(9);
  for (int i = 0; i < 300; ++i)
    t->OnMove(12);
  EXPECT_EQ(ActiveBullets(), 0);
  EXPECT_EQ(t->BurstTimer, 0);
  EXPECT_EQ(State().Rng.Seed(), 9u) << "no lane changes and no bursts";
  Surface& screen = Form().DrawSurface();
  screen.Fill(0);
  t->Y = 100;
  t->OnDraw();
  // The whole 800 x 600 surface is scanned for the colour of MG_Top, the roof gun's picture on a
  // car that is not oncoming.
  for (int32_t y = 0; y < 600; ++y) {
    for (int32_t x = 0; x < 800; ++x) {
      ASSERT_EQ(screen.At(x, y) == Rgb565(0xFF0000), false) << x << "," << y;
    }
  }
}

TEST_F(TurretTest, WeaponsAreDrawnOnTheCar) {
  struct Mount {
    const char* name;
    int32_t x, y;
  };
  struct Case {
    Turret turret;
    bool oncoming;
    std::vector<Mount> mounts;
  } cases[] = {
      // The car is 30 x 60 at (300.5, 100.5): halves round to the even neighbour.
      {Turret::RoofGun, false, {{"MG_Top", 310, 112}}},
      {Turret::RoofGun, true, {{"MG_Top_I", 310, 112}}},
      {Turret::SideGuns, false, {{"MG_Left", 300, 116}, {"MG_Right", 322, 116}}},
      {Turret::SideGuns, true, {{"MG_Left_I", 324, 106}, {"MG_Right_I", 298, 106}}},
      {Turret::RoofRockets, false, {{"R_Top", 310, 120}}},
      {Turret::RoofRockets, true, {{"R_Top_I", 310, 120}}},
      {Turret::SideRockets, false, {{"R_Left", 300, 106}, {"R_Right", 320, 106}}},
      {Turret::SideRockets, true, {{"R_Left_I", 320, 132}, {"R_Right_I", 300, 132}}},
      {Turret::None, false, {}},
  };
  Surface& screen = Form().DrawSurface();
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.turret) * 10 + c.oncoming);
    // The car is drawn at (300, 100), so the roof gun of a car driving up lands 10 across and 12
    // down, at (310, 112).
    TWallSprite* t = Armed(c.turret, c.oncoming, 300.5, 100.5);
    screen.Fill(0);
    t->OnDraw();
    EXPECT_EQ(screen.At(300, 100), Rgb565(0x808080)) << "the car itself, at its rounded place";
    int32_t mountPixels = 0;
    for (int32_t y = 90; y < 170; ++y) {
      for (int32_t x = 290; x < 340; ++x) {
        if (screen.At(x, y) != Rgb565(0x808080) && screen.At(x, y) != 0) ++mountPixels;
      }
    }
    // Any pixel that is neither the grey car nor black is a mount. Each mount adds 4 x 4 = 16
    // pixels, so SideGuns must give 32 and None 0.
    EXPECT_EQ(mountPixels, static_cast<int32_t>(c.mounts.size()) * kMountSize * kMountSize);
    for (const Mount& m : c.mounts) {
      const uint16_t colour = Rgb565(kMountColours.at(m.name));
      // Each mount is pinned to its exact place by two checks: its top-left and bottom-right
      // pixels match its colour, and the pixels just left of it and just above it do not.
      EXPECT_EQ(screen.At(m.x, m.y), colour) << m.name;
      EXPECT_EQ(screen.At(m.x + kMountSize - 1, m.y + kMountSize - 1), colour) << m.name;
      EXPECT_NE(screen.At(m.x - 1, m.y), colour) << m.name;
      EXPECT_NE(screen.At(m.x, m.y - 1), colour) << m.name;
    }
    Road().KillAllRoadObjects();
  }
}

}  // namespace
}  // namespace velbrix
