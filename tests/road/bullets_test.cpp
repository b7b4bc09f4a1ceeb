/*
 * Tests TBullets, a fixed pool of projectile slots numbered 1 to kSlots, held in parallel arrays.
 * AddBullet fills the lowest free slot. Each OnMove call moves every active slot along the road
 * against the car's step, removes projectiles that leave the field, and resolves hits. A hit turns
 * the projectile into a blast pinned to its target until the blast's patterns run out. OnDraw
 * paints flying projectiles and blasts. Player fire hits traffic, bonuses and walls, while hostile
 * fire hits only the car. The fixture supplies the car, the pool, the game state, sound events and
 * road objects placed at a chosen slot.
 */
#include "road/bullets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "car/race_sprites_fixture.h"
#include "core/numeric.h"

namespace velbrix {
namespace {

class BulletsTest : public testing::RaceSpritesFixture {
 protected:
  // The base SetUp must run first, since it makes Car and Bullets.
  void SetUp() override {
    RaceSpritesFixture::SetUp();
    // The car stands still at a known place unless a test moves it.
    Car->X = 350;
    Car->Y = 480;
  }
  // Sums BulletActive over every slot, which gives a count only because each entry is 0 or 1.
  int Active() {
    int n = 0;
    for (int i = 1; i <= TBullets::kSlots; ++i)
      n += Bullets->BulletActive[i];
    return n;
  }
  // One move of the projectiles alone.
  void Fly(int n = 1) {
    // Each call advances by the state's FrameInterval, the same time step the game gives one
    // frame.
    for (int i = 0; i < n; ++i)
      Bullets->OnMove(State().FrameInterval);
  }
  // Clears the draw surface to 0 and draws only the projectiles, so the copy can be compared pixel
  // for pixel with Expected.
  std::vector<uint16_t> Render() {
    Surface& s = Form().DrawSurface();
    s.Fill(0);
    Bullets->OnDraw();
    return {s.Pixels(), s.Pixels() + s.Width() * s.Height()};
  }
  // What drawing `image` pattern `pattern` at (x, y) alone gives.
  std::vector<uint16_t> Expected(const char* image, int32_t x, int32_t y, int32_t pattern) {
    // Built the same way as Render, with one image drawn on a cleared surface, so the two vectors
    // differ only where the drawing differs.
    Surface& s = Form().DrawSurface();
    s.Fill(0);
    Draw(FindImage(Form().MDXImageList3, image), s, x, y, pattern);
    return {s.Pixels(), s.Pixels() + s.Width() * s.Height()};
  }
};

TEST_F(BulletsTest, SlotsFillInOrderAndTheThirtyFirstIsDropped) {
  // The pool draws at Z 5, and its Image starts as the player's machine-gun bullet.
  EXPECT_EQ(Bullets->Z(), 5);
  EXPECT_EQ(Bullets->Image, &FindImage(Form().MDXImageList3, "BulletMGMy"));
  EXPECT_EQ(Active(), 0);
  // Thirty adds fill every slot, with x values 201 to 230.
  for (int i = 1; i <= 30; ++i)
    Bullets->AddBullet(0, Projectile::MachineGunBullet, 200 + i, 300, 40, Shooter::Player);
  EXPECT_EQ(Active(), 30);
  // A 31st add while all slots are taken is silently ignored.
  Bullets->AddBullet(5, Projectile::Rocket, 999, 999, 1, Shooter::Hostile);
  EXPECT_EQ(Active(), 30);
  for (int i = 1; i <= 30; ++i)
    EXPECT_EQ(Bullets->BulletX[i], 200 + i) << "nothing overwritten";

  // Freeing slot 7 makes it the lowest free slot, so the next add lands there. All its fields are
  // stored as given, a negative speed included, and the hit and blast state start at 0.
  Bullets->RemoveBullet(7);
  Bullets->AddBullet(3, Projectile::Rocket, 123.5, 456.25, -12.5, Shooter::Hostile);
  EXPECT_EQ(Bullets->BulletActive[7], 1) << "the first free slot";
  EXPECT_EQ(Bullets->BulletAngle[7], 3);
  EXPECT_EQ(Bullets->BulletKind[7], Projectile::Rocket);
  EXPECT_EQ(Bullets->BulletX[7], 123.5);
  EXPECT_EQ(Bullets->BulletY[7], 456.25);
  EXPECT_EQ(Bullets->BulletSpeed[7], -12.5);
  EXPECT_EQ(Bullets->BulletOwner[7], Shooter::Hostile);
  EXPECT_EQ(Bullets->BulletHit[7], 0);
  EXPECT_EQ(Bullets->BlastPos[7], 0);

  Bullets->ClearBullets();
  EXPECT_EQ(Active(), 0);
}

TEST_F(BulletsTest, ProjectilesFlyAlongTheRoadAgainstTheCarsStep) {
  // From these cases, one move changes Y by SpeedFactor times (−speed/4 + step/8). For example,
  // speed 50 and step 10 give −12.5 + 1.25 = −11.25, doubled at SpeedFactor 2. Hostile speed −20
  // with step 10 gives (5 + 1.25) × 2 = 12.5.
  struct Case {
    double speed, step, speedFactor;
    double dy;
  } cases[] = {
      {40 + 250.0 / 14, 250.0 / 14, 1, -(40 + 250.0 / 14) * 0.25 + 250.0 / 14 * 0.125},
      {50, 10, 1, -11.25},
      {50, 10, 2, -22.5},
      {-20, 10, 2, 12.5},  // hostile fire down the road
      {0, 0, 1, 0},
  };
  for (const Case& c : cases) {
    Bullets->ClearBullets();
    State().SpeedFactor = c.speedFactor;
    Car->Step = c.step;
    Bullets->AddBullet(0, Projectile::MachineGunBullet, 300, 300, c.speed, Shooter::Player);
    Fly();
    EXPECT_DOUBLE_EQ(Bullets->BulletY[1], 300 + c.dy) << c.speed;
    // X never changes: projectiles fly straight along the road.
    EXPECT_EQ(Bullets->BulletX[1], 300);
  }
  // The player's shot at full speed climbs about 12.2 pixels a frame.
  EXPECT_NEAR(cases[0].dy, -12.2, 0.05);
}

TEST_F(BulletsTest, ProjectilesLeavingTheFieldAreRemoved) {
  struct Case {
    double x, y;
    bool kept;
  } cases[] = {{110, 300, false},  {665, 300, false},  {300, -10, false}, {300, 600, false},
               {110.5, 300, true}, {664.5, 300, true}, {300, -9.5, true}, {300, 599.5, true}};
  Car->Step = 0;
  for (const Case& c : cases) {
    Bullets->ClearBullets();
    Bullets->AddBullet(0, Projectile::MachineGunBullet, c.x, c.y, 0, Shooter::Player);
    Fly();
    EXPECT_EQ(Bullets->BulletActive[1] == 1, c.kept) << c.x << ", " << c.y;
  }
}

TEST_F(BulletsTest, PlayerFireWearsTrafficDownAndScoresItsKill) {
  struct Case {
    int32_t model;
    bool oncoming;
    Projectile kind;
    int32_t hitPointsLeft;
    bool destroyed;
    // The pair test below shows a machine-gun bullet takes 11 hit points, so model 5 goes from 20
    // to 9. Model 6 falls to −1, and model 13 from 0 to −11. A rocket takes 21, leaving model 5 at
    // −1.
    int32_t score;
  } cases[] = {
      {5, false, Projectile::MachineGunBullet, 9, false, 0},
      {5, false, Projectile::TwinGunBullet, 9, false, 0},
      {5, false, Projectile::Rocket, -1, true, 20},
      {10, true, Projectile::Rocket, 9, false, 0},
      {6, false, Projectile::MachineGunBullet, -1, true, 10},
      {13, false, Projectile::MachineGunBullet, -11, true, 0},  // Car13 has no hit points at all
      {13, true, Projectile::MachineGunBullet, 9, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model);
    State().Score = 0;
    Bullets->ClearBullets();
    // The 4 is the object's slot. BulletHit later holds that slot for a road object, −1 for the
    // car and 0 for no hit.
    TWallSprite* o = PutRoadObject(road_kinds::TrafficKind(c.model, c.oncoming), 4, 300, 200);
    Sound().ClearEvents();
    const double bx = 300 + 3.25, by = 200 + o->Height - 0.5;
    Bullets->AddBullet(0, c.kind, bx, by, 0, Shooter::Player);
    Fly();
    EXPECT_EQ(o->HitPoints, c.hitPointsLeft);
    EXPECT_EQ(o->Exploding == 1, c.destroyed);
    EXPECT_EQ(State().Score, c.score);
    if (c.destroyed) {
      // A shot that destroys its target ends at once, with no blast and no small bullet sound.
      EXPECT_EQ(Bullets->BulletActive[1], 0) << "gone without a blast";
      EXPECT_EQ(Plays("BulletSmall"), 0);
    } else {
      EXPECT_EQ(Bullets->BulletActive[1], 1);
      EXPECT_EQ(Bullets->BulletHit[1], 4);
      // The blast's position is stored relative to the target's centre, here the impact point less
      // the object's origin and half its size, rounded.
      EXPECT_EQ(Bullets->BulletX[1], Round(bx - 300 - o->Width / 2.0));
      EXPECT_EQ(Bullets->BulletY[1], Round(by - 200 - o->Height / 2.0));
      EXPECT_EQ(Plays("BulletSmall"), 1);
    }
    delete o;
  }
}

TEST_F(BulletsTest, SecondBulletFinishesATwentyPointCar) {
  TWallSprite* o = PutRoadObject(road_kinds::TrafficKind(5, false), 9, 300, 200);
  // The edges of its box count.
  Bullets->AddBullet(0, Projectile::MachineGunBullet, 300 + o->Width, 200 + o->Height, 0,
                     Shooter::Player);
  Fly();
  EXPECT_EQ(o->HitPoints, 9);
  EXPECT_EQ(Bullets->BulletHit[1], 9);
  // During the blast, the target loses nothing more; only a fresh projectile does further damage.
  Fly(3);
  EXPECT_EQ(o->HitPoints, 9) << "a blast does no more damage";

  Bullets->AddBullet(0, Projectile::MachineGunBullet, 300, 200, 0, Shooter::Player);
  Fly();
  // The second bullet takes the remaining 9 down by 11 to −2, which destroys the car and adds 20
  // to the score.
  EXPECT_EQ(o->HitPoints, -2);
  EXPECT_EQ(o->Exploding, 1);
  EXPECT_EQ(State().Score, 20);
  EXPECT_EQ(Bullets->BulletActive[2], 0);
  EXPECT_EQ(Bullets->BulletActive[1], 1) << "the first blast goes at the next move";
  Fly();
  EXPECT_EQ(Bullets->BulletActive[1], 0);
  // An exploding car takes no more hits.
  Bullets->AddBullet(0, Projectile::Rocket, o->X + 1, o->Y + 1, 0, Shooter::Player);
  Fly();
  EXPECT_EQ(o->HitPoints, -2);
  EXPECT_EQ(State().Score, 20);
  EXPECT_EQ(Bullets->BulletHit[1], 0);
}

TEST_F(BulletsTest, PlayerFireDestroysBonusesAndWallsAndPassesOverTheRest) {
  struct Case {
    uint8_t kind;
    bool destroyed;
  } cases[] = {{road_kinds::kGun2, true},        {road_kinds::kEnergy, true},
               {road_kinds::kWallSmall, true},   {road_kinds::kCrack, false},
               {road_kinds::kWaterSmall, false}, {road_kinds::kSpikesBig, false},
               {road_kinds::kFenseLeft, false},  {road_kinds::kCarLeft, false},
               {road_kinds::kFinishLine, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    Bullets->ClearBullets();
    TWallSprite* o = PutRoadObject(c.kind, 12, 300, 200);
    Bullets->AddBullet(0, Projectile::Rocket, 301, 201, 0, Shooter::Player);
    Bullets->AddBullet(0, Projectile::MachineGunBullet, 302, 202, 0,
                       Shooter::Hostile);  // hostile fire never touches road objects
    Fly();
    EXPECT_EQ(o->Exploding == 1, c.destroyed);
    EXPECT_EQ(Bullets->BulletActive[1] == 0, c.destroyed);
    EXPECT_EQ(Bullets->BulletActive[2], 1);
    EXPECT_EQ(Bullets->BulletHit[2], 0);
    delete o;
  }
  EXPECT_EQ(State().Score, 0) << "only traffic scores";
}

TEST_F(BulletsTest, HostileFireHitsTheCar) {
  struct Case {
    Projectile kind;
    uint8_t shield;
    int32_t energy;
  } cases[] = {{Projectile::MachineGunBullet, 0, 89},
               {Projectile::MachineGunBullet, 1, 94},
               {Projectile::Rocket, 0, 79},
               {Projectile::Rocket, 1, 89},
               {Projectile::TwinGunBullet, 0, 89}};
  for (const Case& c : cases) {
    Bullets->ClearBullets();
    Car->Energy = 100;
    Car->ShieldOn = c.shield;
    Sound().ClearEvents();
    const double bx = Car->X + 7.5, by = Car->Y + Car->Height;
    Bullets->AddBullet(0, c.kind, bx, by, 0, Shooter::Hostile);
    Bullets->AddBullet(0, c.kind, bx, by, 0, Shooter::Player);  // the player's own fire does not
    Fly();
    EXPECT_EQ(Car->Energy, c.energy) << static_cast<int>(c.kind) << " " << int{c.shield};
    EXPECT_EQ(Plays("Bullet"), 1);
    EXPECT_EQ(Bullets->BulletHit[1], -1);
    // On the car, the blast's X offset is taken from the car's centre. Its Y offset is the impact
    // point's depth less a quarter of the car's height, not half.
    EXPECT_EQ(Bullets->BulletX[1], Round(7.5 - Car->Width / 2.0));
    EXPECT_EQ(Bullets->BulletY[1], Round(Car->Height - Car->Height / 4.0));
    EXPECT_EQ(Bullets->BulletHit[2], 0);
  }
}

TEST_F(BulletsTest, CarTakesNoHitsUnlessItIsDriving) {
  // Only a driving car is hit: wrecked or finished, it keeps its energy, and the projectile flies
  // on unhit.
  for (CarStatus status : {CarStatus::Wrecked, CarStatus::Finished}) {
    Bullets->ClearBullets();
    Car->Status = status;
    Car->Energy = 100;
    Bullets->AddBullet(0, Projectile::Rocket, Car->X + 5, Car->Y + 5, 0, Shooter::Hostile);
    Fly();
    EXPECT_EQ(Car->Energy, 100);
    EXPECT_EQ(Bullets->BulletHit[1], 0);
  }
}

TEST_F(BulletsTest, HitThatWrecksTheCarTakesItsBlastAlong) {
  // One 11-point bullet on 10 energy wrecks the car. Its blast lasts just one more move instead of
  // the full sequence.
  Car->Energy = 10;
  Bullets->AddBullet(0, Projectile::MachineGunBullet, Car->X + 1, Car->Y + 1, 0, Shooter::Hostile);
  Fly();
  EXPECT_EQ(Car->Status, CarStatus::Wrecked);
  EXPECT_EQ(Bullets->BulletActive[1], 1);
  Fly();
  EXPECT_EQ(Bullets->BulletActive[1], 0);
}

// A hostile hit that wrecks the car stops it in the middle of the projectiles' move: the
// projectiles in the slots before it were carried by the car's step, those after it are not.
TEST_F(BulletsTest, EachSlotFliesAgainstTheCarsStepAsItIsWhenThatSlotMoves) {
  // The wreck sets Step to 0 during the move. Slot 1 moved before that with step 10: 300 − (12.5 −
  // 1.25). Slot 3 moved after it with step 0: 300 − 12.5.
  Car->Speed = 10;
  Car->Step = 10;
  Car->Energy = 5;
  Bullets->AddBullet(0, Projectile::MachineGunBullet, 300, 300, 50,
                     Shooter::Player);  // flies before the hit
  Bullets->AddBullet(0, Projectile::MachineGunBullet, Car->X + 1, Car->Y + 1, 0,
                     Shooter::Hostile);  // wrecks the car
  Bullets->AddBullet(0, Projectile::MachineGunBullet, 200, 300, 50,
                     Shooter::Player);  // flies after it
  Fly();
  ASSERT_EQ(Car->Status, CarStatus::Wrecked);
  EXPECT_EQ(Car->Step, 0);
  EXPECT_DOUBLE_EQ(Bullets->BulletY[1], 300 - (50 * 0.25 - 10 * 0.125));
  EXPECT_DOUBLE_EQ(Bullets->BulletY[3], 300 - 50 * 0.25) << "the wrecked car no longer moves";
}

TEST_F(BulletsTest, BlastPlaysSeventeenPatternsThenEnds) {
  struct Case {
    int32_t frameInterval;
    int moves;
  } cases[] = {{12, 29}, {20, 17}};
  for (const Case& c : cases) {
    State().FrameInterval = c.frameInterval;
    Bullets->ClearBullets();
    Bullets->AddBullet(0, Projectile::MachineGunBullet, Car->X + 1, Car->Y + 1, 0,
                       Shooter::Hostile);
    Car->Energy = 100;
    Fly();  // the hit
    int moves = 0;
    while (Bullets->BulletActive[1] == 1 && moves < 100) {
      Fly();
      ++moves;
    }
    EXPECT_EQ(moves, c.moves) << c.frameInterval;
  }
}

TEST_F(BulletsTest, FlyingProjectilesAreDrawnByKindAndOwner) {
  struct Case {
    Projectile kind;
    Shooter owner;
    const char* image;
  } cases[] = {{Projectile::MachineGunBullet, Shooter::Player, "BulletMGMy"},
               {Projectile::MachineGunBullet, Shooter::Hostile, "BulletMGMonster"},
               {Projectile::TwinGunBullet, Shooter::Player, "BulletG"},
               {Projectile::TwinGunBullet, Shooter::Hostile, "BulletG"},
               {Projectile::Rocket, Shooter::Player, "Rocket"},
               {Projectile::Rocket, Shooter::Hostile, "Rocket"}};
  for (const Case& c : cases) {
    Bullets->ClearBullets();
    Bullets->AddBullet(0, c.kind, 300.5, 201.5, 0, c.owner);  // halves go to the even pixel
    EXPECT_TRUE(Render() == Expected(c.image, 300, 202, 0)) << c.image;
  }
}

TEST_F(BulletsTest, BlastFollowsItsTargetAndGoesWithIt) {
  TWallSprite* o = PutRoadObject(road_kinds::TrafficKind(8, false), 2, 300, 200);
  Bullets->AddBullet(0, Projectile::MachineGunBullet, 310, 210, 0, Shooter::Player);
  // At the default interval of 12, three blast steps give 3 × 0.6 = 1.8, drawn as pattern 1.
  Fly(4);  // the hit, then three blast steps: pattern 1.8
  ASSERT_EQ(Bullets->BulletHit[1], 2);
  o->X += 17;
  o->Y += 30.5;
  // The blast is drawn at the target's current position plus its stored offset, so moving the
  // target moves the blast.
  const int32_t x = static_cast<int32_t>(Round(o->X + Bullets->BulletX[1]));
  const int32_t y = static_cast<int32_t>(Round(o->Y + Bullets->BulletY[1]));
  EXPECT_TRUE(Render() == Expected("BulletExplosion", x, y, 1));

  // The target freed while the race stands still: nothing is drawn for it, and the next move
  // frees the slot.
  delete o;
  // The surface is 800 by 600 pixels, all 0 when nothing is drawn.
  const std::vector<uint16_t> nothing(static_cast<size_t>(800 * 600), 0);
  EXPECT_TRUE(Render() == nothing);
  Fly();
  EXPECT_EQ(Bullets->BulletActive[1], 0);

  // A rocket's blast on the car.
  Bullets->AddBullet(0, Projectile::Rocket, Car->X + 2, Car->Y + 3, 0, Shooter::Hostile);
  Fly();
  ASSERT_EQ(Bullets->BulletHit[1], -1);
  Car->X += 40;
  const int32_t cx = static_cast<int32_t>(Round(Car->X + Bullets->BulletX[1]));
  const int32_t cy = static_cast<int32_t>(Round(Car->Y + Bullets->BulletY[1]));
  EXPECT_TRUE(Render() == Expected("RocketExplosion", cx, cy, 0));
}

}  // namespace
}  // namespace velbrix
