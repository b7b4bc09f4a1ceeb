/*
 * Tests the player's car inside RaceSpritesFixture, which supplies the form, race state, road,
 * sound log, bullets and the player explosion. The tests cover creation from the car type table,
 * throttle, braking and steering, the handling states (slowing, skids, spikes), the weapons and
 * their volleys into the TBullets slots, drawing of the energy bar and effects, the scrolling
 * road, bonuses, damage, wrecks and respawn, and the score. Most tests step the car with the
 * fixture's Move, counted as 12 ms a call, and compare with numbers traced from the car's rates:
 * 0.03 acceleration, 0.04 braking, 0.12 slowing.
 */
#include "car/my_car.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

#include "core/errors.h"
#include "media/asset_manifest.h"
#include "race/scroll_background.h"
#include "race_sprites_fixture.h"

namespace velbrix {
namespace {

constexpr double kLimit = 250.0 / 14;
constexpr double kBoostLimit = 300.0 / 14;

class MyCarTest : public testing::RaceSpritesFixture {
 protected:
  // Active projectile slots.
  int ActiveBullets() {
    int n = 0;
    // Slots are numbered from 1 to kSlots; slot 0 is not counted.
    for (int i = 1; i <= TBullets::kSlots; ++i)
      n += Bullets->BulletActive[i];
    return n;
  }
  // The weapon flags that are set.
  int WeaponFlags() {
    // Each flag is 0 or 1, so the sum is the number of weapons held; the tests expect exactly one
    // at all times.
    return Car->HasGun + Car->HasGun2 + Car->HasRockets + Car->HasRockets2 + Car->HasMegaBomb;
  }
  // Puts the car in the middle of the road at `speed`, steering keys off.
  void Cruise(double speed) {
    // 350 lies well inside the road limits of 167 and 580 tested below, so no clamping interferes.
    Car->X = 350;
    Car->Speed = speed;
  }
};

// --- Creation -----------------------------------------------------------------------------

TEST_F(MyCarTest, CreationFollowsTheCarTypeTable) {
  // Index 0 is empty so that the body names are indexed by car type 1 to 4.
  const char* bodies[] = {"", "Car1", "Car2", "Car3", "Car4"};
  for (uint8_t type = 1; type <= 4; ++type) {
    // A copy of the generator taken before the car is built: one Random(8) on the copy predicts
    // the lane, and its seed afterwards shows that the car made no other draw.
    RandomGenerator expected = State().Rng;
    TMyCarSprite car(Form(), Race(), type);
    SCOPED_TRACE(bodies[type]);
    const TPictureCollectionItem& body = FindImage(Form().MDXImageList3, bodies[type]);
    EXPECT_EQ(car.Image, &body);
    EXPECT_EQ(car.CarType, type);
    EXPECT_EQ(car.Width, body.Width());
    EXPECT_EQ(car.Height, body.Height());
    EXPECT_EQ(car.CycleLength, body.PatternCount());
    EXPECT_EQ(car.X, road::kLanes[expected.Random(8)]) << "one lane draw";
    EXPECT_EQ(State().Rng.Seed(), expected.Seed()) << "and no other";
    EXPECT_EQ(car.Y, 555 - car.Height);
    EXPECT_EQ(car.Z(), 4);
    EXPECT_EQ(car.CentreX, car.X + car.Width / 2.0);
    EXPECT_EQ(car.CentreY, car.Y + car.Height / 2.0);
    EXPECT_EQ(car.MaxSpeed, 17.857142857142858);
    EXPECT_EQ(car.Acceleration, 0.03);
    EXPECT_EQ(car.Deceleration, 0.04);
    EXPECT_EQ(car.Reserve1, 1.8);
    EXPECT_EQ(car.Reserve2, 12.0);
    EXPECT_EQ(car.HasGun, 1);
    EXPECT_EQ(car.Ammo, 999);
    EXPECT_EQ(car.FireInterval, 100);
    EXPECT_EQ(car.FireDelay, 100);
    EXPECT_EQ(car.Energy, 100);
    EXPECT_EQ(car.Status, CarStatus::Driving);
    EXPECT_EQ(car.Speed, 0);
    EXPECT_EQ(car.ControlsOn, 0) << "the race set-up switches the controls on";
  }
  // Types outside 1 to 4 must throw a GameError whose message contains "car type" and the number.
  for (uint8_t bad : {0, 5}) {
    try {
      TMyCarSprite car(Form(), Race(), bad);
      ADD_FAILURE() << "car type " << int{bad} << " was built";
    } catch (const GameError& e) {
      EXPECT_NE(std::string(e.what()).find("car type " + std::to_string(bad)), std::string::npos)
          << e.what();
    }
  }
}

TEST_F(MyCarTest, LanePickersDrawOneLaneEach) {
  // The lanes themselves are kept in tests/fixtures/data_tables.txt.
  const auto& lanes = road::kLanes;
  const auto& wide = road::kWideLanes;
  RandomGenerator expected = State().Rng;
  std::vector<int32_t> seen;
  for (int i = 0; i < 40; ++i) {
    // Each picker draws once, from 8 lanes or 4 wide lanes, and adds its offset; the copy replays
    // the draws in the same order.
    EXPECT_EQ(RandomLaneX(Form(), 7), 7 + lanes[expected.Random(8)]);
    EXPECT_EQ(RandomWideLaneX(Form(), -1), -1 + wide[expected.Random(4)]);
    seen.push_back(RandomLaneX(Form(), 0));
    // Keeps the copy in step with the third call, whose result is only collected.
    expected.Random(8);
  }
  // Every lane comes up.
  for (int32_t lane : lanes)
    EXPECT_NE(std::find(seen.begin(), seen.end(), lane), seen.end());
}

// --- Speed, steering and the road -----------------------------------------------------------

TEST_F(MyCarTest, FullThrottleReachesTheLimitAndStaysJustAboveIt) {
  struct Case {
    int32_t frameInterval;
    double speedFactor;
    int frames;
  } cases[] = {{12, 1.0, 596}, {24, 2.0, 298}};
  for (const Case& c : cases) {
    State().FrameInterval = c.frameInterval;
    State().SpeedFactor = c.speedFactor;
    Car->Speed = 0;
    Car->Throttle = 1;
    int frames = 0;
    while (Car->Speed < kLimit && frames < 10000) {
      Move();
      ++frames;
    }
    EXPECT_EQ(frames, c.frames);
    EXPECT_NEAR(Car->Speed, 17.88, 1e-9);
    Move(100);
    // The speed that first passes the limit is kept: 100 more moves neither clip it back to 17.857
    // nor raise it.
    EXPECT_NEAR(Car->Speed, 17.88, 1e-9) << "not clipped, not raised";
    // Step is the speed scaled by SpeedFactor.
    EXPECT_EQ(Car->Step, Car->Speed * c.speedFactor);
  }
}

TEST_F(MyCarTest, ControlsActOnlyWhileSwitchedOn) {
  // With the controls off none of these calls touch Speed or SideSpeed.
  Car->ControlsOn = 0;
  Car->Speed = 10;
  Car->Accelerate();
  Car->Brake();
  Car->SlowDown();
  Car->SteerLeftStep();
  EXPECT_EQ(Car->Speed, 10);
  EXPECT_EQ(Car->SideSpeed, 0);

  Car->ControlsOn = 1;
  Car->Status = CarStatus::Finished;  // finished: no more throttle
  Car->Accelerate();
  EXPECT_EQ(Car->Speed, 10);
  Car->Brake();
  // Brake takes Deceleration off: 10 - 0.04; SlowDown then takes 0.12: 9.96 - 0.12.
  EXPECT_DOUBLE_EQ(Car->Speed, 9.96);
  Car->SlowDown();
  EXPECT_DOUBLE_EQ(Car->Speed, 9.84);
  // Small speeds end at 0 rather than a remainder: 0.09 after one Brake and 0.11 after one
  // SlowDown both give 0.
  Car->Speed = 0.09;
  Car->Brake();
  EXPECT_EQ(Car->Speed, 0);
  Car->Speed = 0.11;
  Car->SlowDown();
  EXPECT_EQ(Car->Speed, 0);
}

TEST_F(MyCarTest, SteeringFollowsTheSpeedUpToFour) {
  struct Case {
    double speed;
    uint8_t left, right;
    double side;
  } cases[] = {
      {0, 1, 0, 0},  {20, 1, 0, -4}, {8, 1, 0, -2}, {0, 0, 1, 0},
      {20, 0, 1, 4}, {8, 0, 1, 2},   {8, 1, 1, -2},  // left wins
  };
  for (const Case& c : cases) {
    Cruise(c.speed);
    Car->SideSpeed = 0;
    Car->SteerLeft = c.left;
    Car->SteerRight = c.right;
    Move();
    EXPECT_EQ(Car->SideSpeed, c.side) << c.speed << " " << int{c.left} << int{c.right};
    // The sideways step is applied in the same move that sets SideSpeed.
    EXPECT_EQ(Car->X, 350 + c.side) << "moved sideways in the same move";
  }
  // Letting go stops the sideways motion at once, but not in a skid.
  Cruise(8);
  Car->SteerLeft = 1;
  Car->SteerRight = 0;
  Move();
  Car->SteerLeft = 0;
  Move();
  // In normal handling, letting go of the keys sets SideSpeed to 0 in the next move.
  EXPECT_EQ(Car->SideSpeed, 0);
  Car->SideSpeed = -2;
  Car->HandlingState = Handling::SkidLeft;
  Car->TargetSpeed = 8;
  Car->StateTime = 100;
  Move();
  // In a skid with time left the side speed stays at -2 with no key held.
  EXPECT_EQ(Car->SideSpeed, -2);
}

TEST_F(MyCarTest, CarStaysOnTheRoad) {
  struct Case {
    double x;
    double side;
    double after;
  } cases[] = {{610, 0, 580}, {580, 0, 580},  {578, 4, 580}, {400, 0, 400},
               {150, 0, 167}, {169, -4, 167}, {167, 0, 167}};
  Car->Width = 40;
  for (const Case& c : cases) {
    Car->X = c.x;
    // Four times the side step makes the steering give exactly that step, as speed / 4 shows
    // above.
    Car->Speed = std::abs(c.side) * 4;
    Car->SteerLeft = c.side < 0;
    Car->SteerRight = c.side > 0;
    Move();
    EXPECT_EQ(Car->X, c.after) << c.x << " " << c.side;
  }
}

TEST_F(MyCarTest, MoveCountsTheDistanceAndTheGeneratorsBatch) {
  State().SpeedFactor = 2;
  Road().BatchDistance = 100;
  Cruise(10);
  Move();
  // A speed of 10 at factor 2 gives a step of 20; Distance takes 5 from that step and the road
  // generator's BatchDistance the whole 20, 100 to 120.
  EXPECT_EQ(Car->Step, 20);
  EXPECT_EQ(Car->Distance, 5);
  EXPECT_EQ(Road().BatchDistance, 120);
}

TEST_F(MyCarTest, SlowingAndSkiddingEndAtTheTargetSpeed) {
  struct Case {
    Handling state;
    double speed, target, time;
    int moves;         // moves until the handling is back to normal
    double sideSpeed;  // in the first move
  } cases[] = {
      {Handling::Slowing, 10, 7.5, 0, 22, 0},             // 21 steps of 0.12, then the state ends
      {Handling::SkidRight, 3, 0, 700, 59, 0.25 * 2.88},  // 700 ms of sideways steps
      {Handling::SkidLeft, 8, 8 - 25.0 / 7, 700, 59, -0.25 * 7.88},
  };
  for (const Case& c : cases) {
    Cruise(c.speed);
    Car->HandlingState = c.state;
    Car->TargetSpeed = c.target;
    Car->StateTime = c.time;
    Move();
    EXPECT_DOUBLE_EQ(Car->Speed, c.speed - 0.12);
    EXPECT_DOUBLE_EQ(Car->SideSpeed, c.sideSpeed);
    int moves = 1;
    while (Car->HandlingState != Handling::Normal && moves < 1000) {
      Move();
      ++moves;
    }
    EXPECT_EQ(moves, c.moves) << HandlingNumber(c.state);
    // A skid holds the speed at its target once reached, 0 from 3 after 25 steps; Slowing stops on
    // the first step at or under the target, within one step of it.
    if (c.state != Handling::Slowing) {
      EXPECT_EQ(Car->Speed, c.target) << "held at the target";
    }
    EXPECT_LE(Car->Speed, c.target);
    EXPECT_GT(Car->Speed, c.target - 0.12);
  }
}

TEST_F(MyCarTest, SpikesBrakeAndBlockTheThrottleForTheirTime) {
  Cruise(10);
  Car->Throttle = 1;
  Car->HandlingState = Handling::Spiked;
  Car->TargetSpeed = 25.0 / 7;
  Car->StateTime = 5000;
  Move();
  // The first move brakes by 0.04 although the throttle is held.
  EXPECT_DOUBLE_EQ(Car->Speed, 9.96) << "braked, not accelerated";
  int moves = 1;
  while (Car->HandlingState == Handling::Spiked && moves < 1000) {
    // While spiked the speed never falls more than one brake step below the 25 / 7 target.
    EXPECT_GE(Car->Speed, 25.0 / 7 - 0.04);
    Move();
    ++moves;
  }
  // 5000 / 12 = 416.7, so the state ends on the 417th move.
  EXPECT_EQ(moves, 417) << "5000 ms at 12 ms a move";
  const double before = Car->Speed;
  Move();
  // Once the spikes are over the held throttle adds 0.03 again.
  EXPECT_DOUBLE_EQ(Car->Speed, before + 0.03) << "the throttle works again";
}

TEST_F(MyCarTest, FinishedCarStopsOnceItsSlowingIsOver) {
  Cruise(1);
  Car->Finished = 1;
  Car->Status = CarStatus::Finished;
  Car->HandlingState = Handling::Slowing;
  Car->TargetSpeed = 0;
  Car->SteerLeft = 1;
  Move();
  // A finished car keeps its controls while it still rolls.
  EXPECT_EQ(Car->ControlsOn, 1) << "still rolling";
  EXPECT_LT(Car->SideSpeed, 0) << "may steer while it rolls";
  // At 0.12 a move a speed of 1 reaches 0 within 9 moves, so 20 are enough for the car to stop,
  // lose its controls and record StoppedAtFinish.
  Move(20);
  EXPECT_EQ(Car->Speed, 0);
  EXPECT_EQ(Car->ControlsOn, 0);
  EXPECT_EQ(Car->StoppedAtFinish, 1);
}

// --- Weapons --------------------------------------------------------------------------------

TEST_F(MyCarTest, MountPointsLieAroundTheCentre) {
  Car->X = 300;
  Car->Y = 500;
  Move();
  // k is a 256th of a full turn, so the mounts lie at 35 or 25 of those steps from straight ahead,
  // on radii of 30 to 43 pixels.
  const double k = std::numbers::pi / 128;
  const double mx = 300 + Car->Width / 2.0;
  const double my = 500 + Car->Height / 2.0;
  // MidX and MidY are the centre taken in the move.
  EXPECT_EQ(Car->MidX, mx);
  EXPECT_EQ(Car->MidY, my);
  struct Case {
    const TMountPoint& p;
    double x, y;
  } cases[] = {
      {Car->GunPoint, mx, my - 28},
      {Car->Gun2LeftPoint, mx - 30 * std::sin(35 * k), my - 30 * std::cos(35 * k)},
      {Car->Gun2RightPoint, mx + 32 * std::sin(35 * k), my - 32 * std::cos(37 * k)},
      {Car->RocketPoint, mx, my + 6},
      {Car->Rocket2LeftPoint, mx - 41 * std::sin(25 * k), my - 41 * std::cos(25 * k)},
      {Car->Rocket2RightPoint, mx + 43 * std::sin(25 * k), my - 43 * std::cos(25 * k)},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(c.p.X, c.x);
    EXPECT_DOUBLE_EQ(c.p.Y, c.y);
  }
}

TEST_F(MyCarTest, EachWeaponFiresAtItsRateUntilItsAmmunitionIsGone) {
  struct Case {
    std::optional<Bonus> bonus;  // none: the machine gun the car starts with
    Projectile kind;
    int barrels;
    int period;
    int volleys;  // then the machine gun comes back; 0: never runs out
    int shotR;    // "ShotR" per volley
  } cases[] = {
      {std::nullopt, Projectile::MachineGunBullet, 1, 10, 0, 0},
      {Bonus::Gun2, Projectile::TwinGunBullet, 2, 10, 30, 0},
      {Bonus::Rockets, Projectile::Rocket, 1, 18, 20, 1},
      {Bonus::Rockets2, Projectile::Rocket, 2, 18, 20, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    if (c.bonus) Car->GiveBonus(*c.bonus);
    Sound().ClearEvents();
    Bullets->ClearBullets();
    Cruise(10);
    Car->FireHeld = 1;
    std::vector<int> volleyFrames;
    for (int frame = 1; frame <= 700; ++frame) {
      // Called directly at 12 ms so each frame is one move.
      Car->OnMove(12);
      const int shots = ActiveBullets();
      if (shots > 0) {
        EXPECT_EQ(shots, c.barrels) << frame;
        volleyFrames.push_back(frame);
        for (int i = 1; i <= shots; ++i) {
          EXPECT_EQ(Bullets->BulletKind[i], c.kind);
          EXPECT_EQ(Bullets->BulletOwner[i], Shooter::Player);
          EXPECT_EQ(Bullets->BulletAngle[i], 0);
          EXPECT_EQ(Bullets->BulletSpeed[i], 10 + 40.0) << "the car's step plus 40";
        }
        // Emptying the slots after each volley lets the next count see only new shots.
        Bullets->ClearBullets();
      }
    }
    ASSERT_FALSE(volleyFrames.empty());
    EXPECT_EQ(volleyFrames[0], c.period);
    for (size_t v = 1; v < volleyFrames.size(); ++v) {
      EXPECT_EQ(volleyFrames[v] - volleyFrames[v - 1], c.period);
    }
    EXPECT_EQ(Plays("ShotR"), c.shotR * static_cast<int>(volleyFrames.size()));
    if (c.volleys > 0) {
      EXPECT_EQ(static_cast<int>(volleyFrames.size()), c.volleys);
      EXPECT_EQ(Car->HasGun, 1);
      EXPECT_EQ(Car->Ammo, 999);
      // When the ammunition is gone the machine gun returns with 999 rounds, FireHeld is cleared
      // and no "BonusLost" sounds.
      EXPECT_EQ(Car->FireHeld, 0) << "fire must be pressed again";
      EXPECT_EQ(Plays("BonusLost"), 0);
    } else {
      EXPECT_EQ(static_cast<int>(volleyFrames.size()), 700 / c.period);
      EXPECT_EQ(Car->Ammo, 999);
    }
    // After any case exactly one weapon flag is set.
    EXPECT_EQ(WeaponFlags(), 1);
  }
}

TEST_F(MyCarTest, VolleysLeaveFromTheMountPoints) {
  struct Case {
    Bonus bonus;
    std::vector<const TMountPoint*> points;
  } cases[] = {
      {Bonus::Gun, {&Car->GunPoint}},
      {Bonus::Gun2, {&Car->Gun2LeftPoint, &Car->Gun2RightPoint}},
      {Bonus::Rockets, {&Car->RocketPoint}},
      {Bonus::Rockets2, {&Car->Rocket2LeftPoint, &Car->Rocket2RightPoint}},
  };
  for (const Case& c : cases) {
    Car->GiveBonus(c.bonus);
    Bullets->ClearBullets();
    Car->FireHeld = 1;
    // With no delay the first move fires.
    Car->FireDelay = 0;
    Car->OnMove(12);
    for (size_t i = 0; i < c.points.size(); ++i) {
      // Each shot starts 3 pixels up and left of its mount, in slots from 1 in the order the
      // points are listed.
      EXPECT_EQ(Bullets->BulletX[i + 1], c.points[i]->X - 3) << static_cast<int>(c.bonus);
      EXPECT_EQ(Bullets->BulletY[i + 1], c.points[i]->Y - 3) << static_cast<int>(c.bonus);
    }
    EXPECT_EQ(ActiveBullets(), static_cast<int>(c.points.size()));
  }
}

TEST_F(MyCarTest, NoShotsFromAWreckedOrFinishedCar) {
  Cruise(10);
  Car->Crash();  // wrecked for two rounds of its explosion, far longer than this
  Car->FireHeld = 1;
  Car->FireDelay = 0;
  Move(30);
  EXPECT_EQ(Car->Status, CarStatus::Wrecked);
  EXPECT_EQ(ActiveBullets(), 0);

  // A finished car does not fire either.
  Car->Status = CarStatus::Finished;
  Move(30);
  EXPECT_EQ(ActiveBullets(), 0);
}

TEST_F(MyCarTest, MegaBombBlowsUpTheTrafficAndGivesTheGunBack) {
  TWallSprite* car5 = PutRoadObject(road_kinds::TrafficKind(5, false), 3, 200, 100);
  TWallSprite* car10 = PutRoadObject(road_kinds::TrafficKind(10, true), 7, 400, 100);
  TWallSprite* burning = PutRoadObject(road_kinds::TrafficKind(7, false), 5, 300, 300);
  burning->Explode();
  TWallSprite* bonus = PutRoadObject(road_kinds::kShield, 9, 500, 300);
  TWallSprite* wall = PutRoadObject(road_kinds::kWallSmall, 11, 300, 400);

  Car->GiveBonus(Bonus::MegaBomb);
  EXPECT_EQ(Car->Ammo, 1);
  EXPECT_EQ(Car->FireDelay, 0);
  Car->FireHeld = 1;  // fire alone does not set it off
  Move(3);
  EXPECT_EQ(car5->Exploding, 0);
  Car->BombHeld = 1;
  Move();
  // Only the two intact traffic cars score; the burning one, the shield bonus and the wall add
  // nothing and are not set exploding.
  EXPECT_EQ(State().Score, 20 + 30);
  for (TWallSprite* o : {car5, car10}) {
    EXPECT_EQ(o->Exploding, 1);
    EXPECT_EQ(o->ExplosionSize, Blast::Bomb);
    EXPECT_EQ(o->Image, &FindImage(Form().MDXImageList3, "BombExplosion"));
  }
  EXPECT_EQ(burning->ExplosionSize, Blast::Big) << "already exploding: left alone";
  EXPECT_EQ(bonus->Exploding, 0);
  EXPECT_EQ(wall->Exploding, 0);
  EXPECT_EQ(Car->HasMegaBomb, 0);
  EXPECT_EQ(Car->HasGun, 1);
  // After the bomb the gun comes back with its 100 ms FireDelay, and BombDelay holds the 500 ms
  // pause.
  EXPECT_EQ(Car->BombDelay, 500);
  EXPECT_EQ(Car->FireDelay, 100);

  // The machine gun fires again after the bomb's pause and its own delay: 52 moves, 624 ms.
  Bullets->ClearBullets();
  Car->FireHeld = 1;
  int moves = 0;
  while (ActiveBullets() == 0 && moves < 200) {
    Car->OnMove(12);
    ++moves;
  }
  EXPECT_EQ(moves, 52);
  EXPECT_EQ(Bullets->BulletKind[1], Projectile::MachineGunBullet);
}

// --- Drawing --------------------------------------------------------------------------------

class MyCarDrawTest : public MyCarTest {
 protected:
  // Clears the surface and draws only the car, returning a copy of every pixel.
  std::vector<uint16_t> Render() {
    Surface& s = Form().DrawSurface();
    s.Fill(0);
    Car->OnDraw();
    return {s.Pixels(), s.Pixels() + s.Width() * s.Height()};
  }
};

TEST_F(MyCarDrawTest, EnergyCoverHidesTheLostPartOfTheBar) {
  struct Case {
    int32_t energy;
    int pieces;
  } cases[] = {{100, 0}, {97, 1}, {50, 21}, {0, 42}, {1, 42}, {98, 1}, {99, 0}};
  Car->Energy = 100;
  const std::vector<uint16_t> full = Render();
  const TPictureCollectionItem& piece = FindImage(Form().MDXImageList3, "EnergyBarSmall");
  for (const Case& c : cases) {
    Surface& s = Form().DrawSurface();
    s.Fill(0);
    Car->Energy = 100;
    Car->OnDraw();
    for (int i = 1; i <= c.pieces; ++i)
      Draw(piece, s, 605 - 10 * i, 590, 0);
    const std::vector<uint16_t> expected(s.Pixels(), s.Pixels() + s.Width() * s.Height());
    Car->Energy = c.energy;
    // The whole screen must match: the bar at the given energy equals a full bar with the lost
    // pieces covered.
    EXPECT_TRUE(Render() == expected) << c.energy;
    if (c.pieces > 0) {
      EXPECT_TRUE(expected != full);
    }
  }
}

TEST_F(MyCarDrawTest, CarIsDrawnWithItsWeaponsFlamesAndFlashes) {
  Cruise(5);
  Move();
  const std::vector<uint16_t> plain = Render();
  const Surface& s = Form().DrawSurface();
  // The body covers its centre, and 30 pixels left of the car nothing is drawn.
  EXPECT_NE(s.At(static_cast<int>(Car->CentreX), static_cast<int>(Car->CentreY)), 0)
      << "the body round the centre";
  EXPECT_EQ(s.At(static_cast<int>(Car->X) - 30, static_cast<int>(Car->CentreY)), 0);

  // Each of these adds to or changes the picture.
  Car->FireHeld = 1;
  const std::vector<uint16_t> flash = Render();
  EXPECT_TRUE(flash != plain) << "muzzle flash";
  Car->FireHeld = 0;
  Car->GiveBonus(Bonus::Rockets2);
  // The Rockets2 bonus replaces the gun, so the mounts drawn change.
  EXPECT_TRUE(Render() != plain) << "rocket mounts instead of the gun";
  Car->GiveBonus(Bonus::Engine);
  const std::vector<uint16_t> engine = Render();
  Car->Throttle = 1;
  EXPECT_TRUE(Render() != engine) << "flames with the throttle";
  Car->Throttle = 0;
  Car->Speed = 19;
  // Flames show without the throttle too while the speed of 19 is above the normal limit.
  EXPECT_TRUE(Render() != engine) << "flames above the normal limit";
  Car->Status = CarStatus::Wrecked;
  EXPECT_TRUE(Render() == engine) << "no flames from a wreck";
}

// --- The road -------------------------------------------------------------------------------

TEST_F(MyCarTest, RoadScrollsWithTheCarAndWraps) {
  // Height 600 so that the wrap point is known.
  TScrollBackground& road = *Form().Background;
  road.Height = 600;
  struct Case {
    int32_t mode;
    double y, step, after;
  } cases[] = {
      {modes::kRace, 599.5, 4, 0.5},
      {modes::kRace, 100, 4, 101},
      {modes::kRace, 599, 4, 600},  // not beyond the height yet
      {modes::kMainMenu, 100, 4, 100},
  };
  for (const Case& c : cases) {
    State().GameMode = c.mode;
    road.Y = c.y;
    Car->Step = c.step;
    road.OnMove(12);
    EXPECT_EQ(road.Y, c.after) << c.y;
  }
}

// --- Bonuses --------------------------------------------------------------------------------

TEST_F(MyCarTest, EnergyBonusFillsUpToAHundred) {
  struct Case {
    int32_t before, after;
  } cases[] = {{80, 100}, {30, 80}, {100, 100}};
  for (const Case& c : cases) {
    Car->Energy = c.before;
    Car->GiveBonus(Bonus::Energy);
    EXPECT_EQ(Car->Energy, c.after);
    EXPECT_EQ(Car->HasGun, 1) << "the weapon stays";
  }
  // The "Bonus" sound plays for each of the three, the full car included.
  EXPECT_EQ(Plays("Bonus"), 3);
}

TEST_F(MyCarTest, WeaponBonusReplacesTheWeaponWhileEngineAndShieldStay) {
  Car->GiveBonus(Bonus::Engine);
  Car->GiveBonus(Bonus::Shield);
  Car->GiveBonus(Bonus::Rockets);
  EXPECT_EQ(Car->HasRockets, 1);
  EXPECT_EQ(Car->HasGun, 0);
  // Each weapon bonus replaces the weapon held and sets its Ammo: 20 for the rockets, 30 for Gun2.
  EXPECT_EQ(Car->Ammo, 20);
  Car->GiveBonus(Bonus::Gun2);
  EXPECT_EQ(Car->HasRockets, 0);
  EXPECT_EQ(Car->HasGun2, 1);
  EXPECT_EQ(Car->Ammo, 30);
  EXPECT_EQ(Car->FireInterval, 100);
  EXPECT_EQ(Car->EngineBoost, 1);
  EXPECT_EQ(Car->ShieldOn, 1);
  EXPECT_EQ(WeaponFlags(), 1);
  for (Bonus type : {Bonus::Rockets2, Bonus::MegaBomb, Bonus::Gun, Bonus::Gun2, Bonus::Rockets}) {
    Car->GiveBonus(type);
    EXPECT_EQ(WeaponFlags(), 1) << static_cast<int>(type);
  }
  EXPECT_EQ(Car->EngineBoost, 1);
  EXPECT_EQ(Car->ShieldOn, 1);
}

TEST_F(MyCarTest, EngineBonusTwiceRestartsItsTimeAndEndsBySlowingDown) {
  Car->GiveBonus(Bonus::Engine);
  // 500 moves are 6000 ms, so the second bonus comes while the first still runs.
  Move(500);
  Car->GiveBonus(Bonus::Engine);
  EXPECT_EQ(Car->MaxSpeed, kBoostLimit);
  EXPECT_EQ(Car->MaxSpeed, 21.428571428571427);
  EXPECT_EQ(Car->Acceleration, 0.06);
  EXPECT_EQ(Car->Deceleration, 0.08);
  // The second bonus starts the 10000 ms again rather than adding to what is left.
  EXPECT_EQ(Car->EngineTime, 10000);
  Sound().ClearEvents();
  Move(834);
  // 834 moves are 10008 ms and leave the boost on; it ends in the next move.
  EXPECT_EQ(Car->EngineBoost, 1) << "10000 ms from the second bonus";
  // A speed above the normal limit makes the end of the boost put the car into Slowing towards
  // kLimit.
  Car->Speed = 20;
  Move();
  EXPECT_EQ(Car->EngineBoost, 0);
  EXPECT_EQ(Plays("BonusLost"), 1);
  EXPECT_EQ(Car->MaxSpeed, kLimit);
  EXPECT_EQ(Car->Acceleration, 0.03);
  EXPECT_EQ(Car->Deceleration, 0.04);
  EXPECT_EQ(Car->TargetSpeed, kLimit);
  EXPECT_DOUBLE_EQ(Car->Speed, 20 - 0.12) << "a slow-down step in the same move";
  int moves = 1;
  while (Car->HandlingState == Handling::Slowing && moves < 100) {
    Move();
    ++moves;
  }
  EXPECT_EQ(moves, 19);  // 18 steps of 0.12 take it below the limit, then the state ends
  EXPECT_LE(Car->Speed, kLimit);
  EXPECT_GT(Car->Speed, kLimit - 0.12);
}

TEST_F(MyCarTest, ShieldLastsTenSeconds) {
  Car->GiveBonus(Bonus::Shield);
  // As with the engine, 834 moves leave the shield on and the 835th ends it.
  Move(834);
  EXPECT_EQ(Car->ShieldOn, 1);
  Move();
  EXPECT_EQ(Car->ShieldOn, 0);
  EXPECT_EQ(Plays("BonusLost"), 1);
}

TEST_F(MyCarTest, CarWithoutAWeaponGetsTheGunBack) {
  Car->HasGun = 0;
  Car->Ammo = 0;
  Move();
  // A car with no weapon gets the machine gun back in the next move, with 999 rounds and the
  // "Bonus" sound.
  EXPECT_EQ(Car->HasGun, 1);
  EXPECT_EQ(Car->Ammo, 999);
  EXPECT_EQ(Plays("Bonus"), 1);
}

TEST_F(MyCarTest, EndAllBonusesEndsEverythingQuietly) {
  Car->GiveBonus(Bonus::Engine);
  Car->GiveBonus(Bonus::Shield);
  Car->GiveBonus(Bonus::Rockets2);
  Car->FireHeld = 1;
  Sound().ClearEvents();
  // Everything ends at once: the normal rates come back, the gun returns, fire is released and no
  // "BonusLost" sounds.
  Car->EndAllBonuses();
  EXPECT_EQ(Car->EngineBoost, 0);
  EXPECT_EQ(Car->ShieldOn, 0);
  EXPECT_EQ(Car->HasRockets2, 0);
  EXPECT_EQ(Car->HasGun, 1);
  EXPECT_EQ(Car->Ammo, 999);
  EXPECT_EQ(Car->FireHeld, 0);
  EXPECT_EQ(Car->Acceleration, 0.03);
  EXPECT_EQ(Plays("BonusLost"), 0);
}

// --- Damage and wrecks ----------------------------------------------------------------------

TEST_F(MyCarTest, ShieldTakesHalfOfEachHit) {
  struct Case {
    uint8_t shield;
    int32_t hit, cost;
  } cases[] = {{1, 11, 6}, {1, 21, 11}, {1, 1, 1}, {1, 0, 1}, {0, 11, 11}, {0, 21, 21}, {0, 0, 0}};
  for (const Case& c : cases) {
    Car->ShieldOn = c.shield;
    Car->Energy = 50;
    Car->TakeDamage(c.hit);
    EXPECT_EQ(Car->Energy, 50 - c.cost) << int{c.shield} << " " << c.hit;
  }
  EXPECT_EQ(Car->Status, CarStatus::Driving);
}

TEST_F(MyCarTest, DamageToZeroWrecksTheCar) {
  // 5 and 21 both reach 0 or below under a hit of 21, which wrecks the car and refills its energy
  // to 100; 22 survives with 1.
  for (int32_t energy : {5, 21}) {
    Car->Status = CarStatus::Driving;
    Car->Energy = energy;
    Car->TakeDamage(21);
    EXPECT_EQ(Car->Status, CarStatus::Wrecked) << energy;
    EXPECT_EQ(Car->Energy, 100);
  }
  Car->Status = CarStatus::Driving;
  Car->Energy = 22;
  Car->TakeDamage(21);
  EXPECT_EQ(Car->Status, CarStatus::Driving);
}

TEST_F(MyCarTest, CrashWrecksTheCarForTwoExplosionRoundsThenItComesBack) {
  State().Lives = 3;
  Car->GiveBonus(Bonus::Engine);
  Car->GiveBonus(Bonus::Shield);
  Car->GiveBonus(Bonus::Rockets);
  Cruise(15);
  Car->SideSpeed = 3;
  Car->HandlingState = Handling::Slowing;
  Car->Energy = 40;
  Move();
  Sound().ClearEvents();
  Car->Crash();
  // A crash costs one life, stops the car, ends its bonuses without "BonusLost" and hands back the
  // gun.
  EXPECT_EQ(State().Lives, 2);
  EXPECT_EQ(Car->Status, CarStatus::Wrecked);
  EXPECT_EQ(Car->ControlsOn, 0);
  EXPECT_FALSE(Car->Visible);
  EXPECT_EQ(Car->Speed, 0);
  EXPECT_EQ(Car->SideSpeed, 0);
  EXPECT_EQ(Car->Step, 0);
  EXPECT_EQ(Car->HandlingState, Handling::Normal);
  EXPECT_EQ(Car->Energy, 100);
  EXPECT_EQ(Car->EngineBoost + Car->ShieldOn + Car->HasRockets, 0);
  EXPECT_EQ(Car->HasGun, 1);
  EXPECT_EQ(Car->WreckCycles, 2);
  EXPECT_EQ(Car->Reappeared, 0);
  EXPECT_EQ(Plays("PlayerExplosion"), 1);
  EXPECT_EQ(Plays("BonusLost"), 0);
  EXPECT_EQ(Race().ShakeActive, 1) << "the screen shakes";
  EXPECT_TRUE(Boom->Visible);
  EXPECT_EQ(Boom->X, Car->X);
  // The first round is centred on the car's centre line, at the car's X.
  EXPECT_EQ(Boom->Y, Car->CentreY - Boom->Height / 2.0);
  EXPECT_EQ(Boom->CyclePos, 0);

  // The first round sits on the car's centre, the second on its bottom edge.
  const double firstY = Boom->Y;
  int moves = 0;
  while (Car->WreckCycles == 2 && moves < 1000) {
    Move();
    ++moves;
    if (Car->WreckCycles == 2) {
      EXPECT_EQ(Boom->Y, firstY);
    }
  }
  const int round = moves;
  EXPECT_GT(round, 10);
  EXPECT_EQ(Car->WreckCycles, 1);
  // The second round has its bottom edge on the car's bottom edge.
  const double secondY = Car->Y + (Car->Height - Boom->Height);
  // Copied before the last moves, so the respawn's one draw can be replayed.
  RandomGenerator expected = State().Rng;
  while (Car->Status == CarStatus::Wrecked && moves < 1000) {
    Move();
    ++moves;
    if (Car->Status == CarStatus::Wrecked) {
      EXPECT_EQ(Boom->Y, secondY);
    }
  }
  // The second round takes as many moves as the first, give or take one.
  EXPECT_NEAR(moves, 2 * round, 1) << "two rounds of the explosion";
  EXPECT_EQ(Car->Status, CarStatus::Driving);
  EXPECT_TRUE(Car->Visible);
  EXPECT_FALSE(Boom->Visible);
  EXPECT_EQ(Car->Reappeared, 1);
  EXPECT_EQ(Car->ControlsOn, 1);
  EXPECT_EQ(Car->Energy, 100);
  EXPECT_EQ(Car->Heading, 0);
  EXPECT_EQ(Car->Speed, 0);
  // The car comes back at a random X from 177 up, over a range of 432 less its width.
  EXPECT_EQ(Car->X, expected.Random(432 - Car->Width) + 177);
  EXPECT_EQ(State().Lives, 2);
}

TEST_F(MyCarTest, RespawnLandsAnywhereOnTheRoad) {
  double lowest = 1000, highest = 0;
  for (uint32_t seed = 1; seed <= 300; ++seed) {
    State().Rng.SetSeed(seed);
    Car->Status = CarStatus::Wrecked;
    Car->Respawn();
    lowest = std::min(lowest, Car->X);
    highest = std::max(highest, Car->X);
  }
  EXPECT_GE(lowest, 177);
  // 300 seeds keep every X between 177 and 608 less the width, and come within 8 pixels of both
  // ends.
  EXPECT_LE(highest, 608 - Car->Width);
  EXPECT_LT(lowest, 185);
  EXPECT_GT(highest, 600 - Car->Width);
}

TEST_F(MyCarTest, LastLifeEndsTheGameAfterTheExplosion) {
  State().Lives = 1;
  Car->Crash();
  EXPECT_EQ(State().Lives, 0);
  int moves = 0;
  while (State().DialogState == Dialog::None && moves < 1000) {
    Move();
    ++moves;
  }
  // With no life left the explosion plays out and the game-over dialog opens instead of a respawn.
  EXPECT_EQ(State().DialogState, Dialog::GameOver) << "game over";
  EXPECT_GT(moves, 20) << "once the explosion has played";
  Move(100);  // the race is frozen behind the window in a real game; nothing more happens here
  EXPECT_EQ(Plays("GameOver"), 1);
  EXPECT_EQ(Car->Status, CarStatus::Wrecked) << "no comeback";
  EXPECT_FALSE(Car->Visible);
  EXPECT_FALSE(Boom->Visible);
  EXPECT_EQ(State().Lives, 0);
  // A crash with no life left does not go below 0.
  Car->Status = CarStatus::Driving;
  Car->Crash();
  // Lives stay at 0 rather than going negative.
  EXPECT_EQ(State().Lives, 0);
}

TEST_F(MyCarTest, CrashIsIgnoredWhileWreckedOrFinished) {
  State().Lives = 3;
  Car->Status = CarStatus::Finished;
  Car->Crash();
  // A finished car ignores a crash: no life lost, no explosion sound.
  EXPECT_EQ(Car->Status, CarStatus::Finished);
  EXPECT_EQ(State().Lives, 3);
  EXPECT_EQ(Plays("PlayerExplosion"), 0);
  Car->Status = CarStatus::Driving;
  Car->Crash();
  Move(5);
  const double pos = Boom->CyclePos;
  Car->Crash();
  EXPECT_EQ(State().Lives, 2);
  // A second crash while wrecked costs no life and does not restart the explosion.
  EXPECT_EQ(Boom->CyclePos, pos) << "the explosion runs on";
  EXPECT_EQ(Car->WreckCycles, 2);
  EXPECT_EQ(Plays("PlayerExplosion"), 1);
}

TEST_F(MyCarTest, AddScoreTakesASixteenBitNumber) {
  struct Case {
    int32_t n;
    int32_t added;
  } cases[] = {{5, 5}, {65535, 65535}, {70000, 70000 - 65536}, {-1, 65535}};
  for (const Case& c : cases) {
    State().Score = 100;
    Car->AddScore(c.n);  // an int argument arrives as its low 16 bits
    EXPECT_EQ(State().Score, 100 + c.added) << c.n;
  }
}

}  // namespace
}  // namespace velbrix
