/*
 * Exercises road objects from spawn to explosion. A new TWallSprite copies its kind's row, draws
 * its placement from the shared generator in a fixed order, and is refused, with its slot left
 * free, when it lands on another object. The move checks cover scrolling, traffic's own speed,
 * lane changes and the road edges. CheckCollisions covers bonuses, hazards, walls, scenery and
 * ramming, and the result depends on the player car's status. Explode swaps in a blast picture
 * around the same centre. Tests spawn through RoadTest, which takes the lowest free slot, and end
 * with KillAllRoadObjects so the next case again starts from slot 1.
 */
#include "road/wall_sprite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <optional>
#include <set>

#include "core/errors.h"
#include "media/asset_manifest.h"
#include "road/road_fixture.h"

namespace velbrix {
namespace {

using namespace road_kinds;
using testing::kBigBlast;
using testing::kBombBlast;
using testing::kPieceSize;
using testing::kSmallBlast;
using testing::kTrafficHeight;
using testing::kTrafficWidth;
using testing::RoadTest;

// The lanes themselves are kept in tests/fixtures/data_tables.txt.
using road::kLanes;
using road::kWideLanes;

// A new object takes its kind's row: flags, depth, hit points, explosion, and a fixed place
// where the row gives one.
TEST_F(RoadTest, EachKindTakesItsRow) {
  // Each kind with a picture is spawned alone, so it lands in slot 1 and starts at Y -220, above
  // the visible road.
  for (size_t k = 0; k < kRoadKinds.size(); ++k) {
    const uint8_t kind = static_cast<uint8_t>(k);
    const RoadKind& row = kRoadKinds[k];
    if (row.Name.empty()) continue;
    SCOPED_TRACE(RoadObjectName(kind));
    TWallSprite* o = Spawn(kind);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->Kind, kind);
    EXPECT_EQ(o->Slot, 1);
    EXPECT_EQ(o->IgnoresBullets, row.IgnoresBullets);
    EXPECT_EQ(o->Roadside, row.Roadside);
    EXPECT_EQ(o->RandomX, row.Place == Placement::Verge);
    EXPECT_EQ(o->Side, row.Side);
    EXPECT_EQ(o->ExplosionSize, row.Explosion);
    EXPECT_EQ(o->IsTraffic, row.Traffic);
    EXPECT_EQ(o->SameDirection, row.SameDirection);
    EXPECT_EQ(o->Animated, row.Animated);
    EXPECT_EQ(o->Z(), row.Depth);
    EXPECT_EQ(o->HitPoints, row.HitPoints);
    // An object's score value equals its starting hit points.
    EXPECT_EQ(o->ScoreValue, row.HitPoints);
    if (row.Place == Placement::Roadside) {
      EXPECT_EQ(o->X, row.FixedX);
    }
    if (row.Place == Placement::FinishLine) {
      EXPECT_EQ(o->X, 167);
    }
    if (!row.Armed) {
      EXPECT_EQ(o->TurretKind, Turret::None);
    }
    EXPECT_EQ(o->Y, -220);
    EXPECT_EQ(o->Image, Form().MDXImageList3.Lookup(RoadObjectName(kind)));
    EXPECT_EQ(o->Width, row.Traffic ? kTrafficWidth : kPieceSize);
    EXPECT_EQ(o->CycleLength, row.Animated ? testing::kBonusPatterns : 0);
    EXPECT_EQ(o->CycleLoops, row.Animated);
    EXPECT_EQ(o->CycleRate, row.Animated ? 5 : 0);
    // A fresh object has no burst, shot or lane-change timer running, and no explosion, pickup or
    // rejection flag set. Each sum is zero only if every one of its parts is.
    EXPECT_EQ(o->BurstShots + o->ShotTimer + o->BurstTimer + o->LaneChangeTimer, 0);
    EXPECT_EQ(o->Exploding + o->PickedUp + o->Rejected, 0);
    Road().KillAllRoadObjects();
  }
}

TEST_F(RoadTest, KindsWithoutAPictureAreRefusedAndLeaveTheSlotFree) {
  // Kinds 24 and 25, and the first number past the table, have no picture. SpawnObject throws
  // GameError for them and must not keep slot 1.
  for (uint8_t kind : {uint8_t{24}, uint8_t{25}, static_cast<uint8_t>(kRoadKinds.size())}) {
    EXPECT_THROW(Road().SpawnObject(kind), GameError);
    EXPECT_EQ(Road().RoadSlotUsed[1], 0);
  }
}

// Lane, own speed, turret, verge: every random draw of a new object, in that order and no more.
TEST_F(RoadTest, PlacementDrawsComeInOrder) {
  struct Case {
    uint8_t kind;
    int32_t offset;
    bool wide;
  } lanes[] = {{kGun, 7, false},          {kEnergy, 7, false},      {kCrack, 4, false},
               {kWaterSmall, 1, false},   {kStonesSmall, 4, false}, {kSpikesBig, -1, true},
               {kSpikesSmall, -2, false}, {kWallSmall, 1, false}};
  // For each seed and each case, the copy generator makes the draws SpawnObject should make. The
  // final seed comparison fails if SpawnObject drew any extra number.
  for (uint32_t seed : {7u, 123u, 99999u}) {
    for (const Case& c : lanes) {
      State().Rng.SetSeed(seed);
      RandomGenerator expected(seed);
      TWallSprite* o = Spawn(c.kind);
      ASSERT_NE(o, nullptr);
      // Ordinary kinds draw a lane with Random(8); the big spikes draw one of 4 wide lanes. X is
      // the lane plus the kind's offset, so kSpikesSmall sits 2 left of its lane.
      const int32_t lane = c.wide ? kWideLanes[expected.Random(4)] : kLanes[expected.Random(8)];
      EXPECT_EQ(o->X, c.offset + lane) << RoadObjectName(c.kind);
      EXPECT_EQ(State().Rng.Seed(), expected.Seed()) << RoadObjectName(c.kind);
      Road().KillAllRoadObjects();
    }
    for (int model = 5; model <= 20; ++model) {
      for (bool oncoming : {false, true}) {
        State().Rng.SetSeed(seed);
        RandomGenerator expected(seed);
        TWallSprite* o = Spawn(TrafficKind(model, oncoming));
        ASSERT_NE(o, nullptr);
        SCOPED_TRACE(RoadObjectName(o->Kind));
        // Traffic draws its lane (placing it 1 right of the lane), then its own speed, then a
        // turret for every model except 6 and 12.
        EXPECT_EQ(o->X, 1 + kLanes[expected.Random(8)]);
        if (oncoming) {
          // Oncoming speeds run from 3 x 10 / 14 to 3 x 29 / 14. Same-direction speeds run from -3
          // x 15 / 14 to -3 x 29 / 14, with the opposite sign.
          EXPECT_EQ(o->OwnSpeed, 3 * (expected.Random(20) + 10) / 14.0);
        } else {
          EXPECT_EQ(o->OwnSpeed, -3 * (expected.Random(15) + 15) / 14.0);
        }
        const bool armed = model != 6 && model != 12;
        EXPECT_EQ(o->TurretKind, armed ? static_cast<Turret>(expected.Random(5)) : Turret::None);
        EXPECT_EQ(State().Rng.Seed(), expected.Seed());
        Road().KillAllRoadObjects();
      }
    }
  }
  // Fixed places draw nothing.
  State().Rng.SetSeed(5);
  for (uint8_t kind : {kBushLeft, kCarRight, kFinishLine})
    Spawn(kind);
  EXPECT_EQ(State().Rng.Seed(), 5u);
}

TEST_F(RoadTest, VergeObjectsLandOnTheirSide) {
  // The stand-in pictures are 20 wide: the left verge takes X 125..141, the right 620..641.
  struct Case {
    uint8_t kind;
    bool left, right;  // sides it may take
  } cases[] = {{kFenseLeft, true, true},      {kFenseRight, true, true},
               {kSignLeftBlue, true, false},  {kSignLeftRed, true, false},
               {kSignRightBlue, false, true}, {kSignRightRed, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(RoadObjectName(c.kind));
    std::set<double> xs;
    int lefts = 0;
    int rights = 0;
    for (uint32_t seed = 1; seed <= 300; ++seed) {
      State().Rng.SetSeed(seed);
      RandomGenerator expected(seed);
      expected.Random(2);  // the side, drawn by every verge object
      TWallSprite* o = Spawn(c.kind);
      ASSERT_NE(o, nullptr);
      // Left side: 125 + Random(37 - 20) adds 0 to 16, so X runs from 125 to 141. Right side: 620
      // + Random(42 - 20) adds 0 to 21, so X runs from 620 to 641.
      if (o->X <= 141) {
        EXPECT_GE(o->X, 125);
        ++lefts;
        EXPECT_EQ(o->X, 125 + expected.Random(37 - kPieceSize));
      } else {
        EXPECT_GE(o->X, 620);
        EXPECT_LE(o->X, 641);
        ++rights;
        EXPECT_EQ(o->X, 620 + expected.Random(42 - kPieceSize));
      }
      xs.insert(o->X);
      Road().KillAllRoadObjects();
    }
    EXPECT_EQ(lefts > 0, c.left);
    EXPECT_EQ(rights > 0, c.right);
    if (c.left && c.right) {
      EXPECT_NEAR(lefts, 150, 40) << "either side with equal chance";
    }
    EXPECT_GT(xs.size(), 10u) << "spread over the verge";
  }
}

TEST_F(RoadTest, PictureWiderThanItsVergeGoesToTheVergeEdge) {
  // The 50- and 60-wide blocks leave no room on the verges (37 - 50 and 42 - 60 are negative), so
  // each sign is put at its verge's start, 125 or 620.
  Form().MDXImageList3.Add(testing::Block("SignLeftBlue", 50, 20));
  Form().MDXImageList3.Add(testing::Block("SignRightRed", 60, 20));
  for (uint32_t seed : {1u, 2u, 3u, 4u}) {
    State().Rng.SetSeed(seed);
    RandomGenerator expected(seed);
    TWallSprite* left = Spawn(kSignLeftBlue);
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->X, 125);
    Road().KillAllRoadObjects();
    TWallSprite* right = Spawn(kSignRightRed);
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(right->X, 620);
    Road().KillAllRoadObjects();
    // Still two draws each: the side and the place.
    for (int i = 0; i < 4; ++i)
      expected.Random(2);
    EXPECT_EQ(State().Rng.Seed(), expected.Seed());
  }
}

TEST(BoxesOverlapTest, ClosedBoxes) {
  struct Case {
    double xb, yb;
    bool overlap;
  } cases[] = {
      {5, 5, true},     {10, 0, true},    {0, 10, true},     {-10, -10, true},
      {10.5, 0, false}, {0, 10.5, false}, {-10.5, 0, false}, {0, -10.5, false},
  };
  // The boxes are closed. With 10 x 10 boxes, a second box at X 10 shares an edge and counts,
  // while one at 10.5 does not. One at (-10, -10) touches only at a corner and still counts. Each
  // case is checked in both argument orders.
  for (const Case& c : cases) {
    EXPECT_EQ(TWallSprite::BoxesOverlap(0, 0, 10, 10, c.xb, c.yb, 10, 10), c.overlap)
        << c.xb << "," << c.yb;
    EXPECT_EQ(TWallSprite::BoxesOverlap(c.xb, c.yb, 10, 10, 0, 0, 10, 10), c.overlap);
  }
}

TEST_F(RoadTest, PlacementOnAnotherObjectIsRejected) {
  // A bush at 128 against a blocker at the top of the road, edges included.
  struct Case {
    double blockerX, blockerY;
    bool rejected;
  } cases[] = {
      {128, -220, true},
      {128 - kPieceSize, -220, true},  // touching on the left
      {128 - kPieceSize - 1, -220, false},
      {128, -220 - kPieceSize, true},  // touching above
      {128, -220 - kPieceSize - 1, false},
      {128 + kPieceSize, -200, true},  // corner to corner
  };
  // The bush's fixed spot is (128, -220). A blocker at 128 - 20 = 108 has its right edge at 128
  // and touches the bush; at 107 it leaves a gap of one.
  for (const Case& c : cases) {
    TWallSprite* blocker = SpawnAt(kCarRight, c.blockerX, c.blockerY);
    const int32_t sprites = Form().MDXSpriteEngine.Engine().SpriteTotal;
    // BatchSpawnCount is zeroed first, so an accepted bush shows as 1 and a refused one leaves 0.
    Road().BatchSpawnCount = 0;
    TWallSprite* bush = Spawn(kBushLeft);
    EXPECT_EQ(bush == nullptr, c.rejected) << c.blockerX << "," << c.blockerY;
    EXPECT_EQ(Road().BatchSpawnCount, c.rejected ? 0 : 1);
    EXPECT_EQ(LiveObjects(), c.rejected ? 1 : 2);
    // A refused object also gives its sprite back, so the engine's sprite total does not grow.
    EXPECT_EQ(Form().MDXSpriteEngine.Engine().SpriteTotal, sprites + (c.rejected ? 0 : 1));
    if (c.rejected) {
      EXPECT_EQ(Road().RoadSlots[2], nullptr);
    }
    ASSERT_EQ(Road().RoadSlots[1], blocker);
    Road().KillAllRoadObjects();
  }
  // The finish line is never rejected.
  SpawnAt(kWallSmall, 167, -220);
  TWallSprite* finish = Spawn(kFinishLine);
  ASSERT_NE(finish, nullptr);
  EXPECT_EQ(finish->Rejected, 0);
}

TEST_F(RoadTest, FreeingAnObjectFreesItsSlot) {
  TWallSprite* a = SpawnAt(kCrack, 200, 0);
  TWallSprite* b = SpawnAt(kCrack, 300, 0);
  ASSERT_EQ(Road().RoadSlots[2], b);
  const int32_t sprites = Form().MDXSpriteEngine.Engine().SpriteTotal;
  // Deleting a sprite directly must release both its road slot and its engine sprite, and must
  // leave slot 1 untouched.
  delete b;
  EXPECT_EQ(Road().RoadSlotUsed[2], 0);
  EXPECT_EQ(Road().RoadSlots[2], nullptr);
  EXPECT_EQ(Road().RoadSlotUsed[1], 1);
  EXPECT_EQ(Form().MDXSpriteEngine.Engine().SpriteTotal, sprites - 1);
  // The next object takes the free slot.
  EXPECT_NE(SpawnAt(kCrack, 400, 0), nullptr);
  EXPECT_EQ(Road().RoadSlots[1], a);
  EXPECT_EQ(Road().RoadSlotUsed[2], 1);
}

TEST_F(RoadTest, ObjectsScrollWithTheRoadAndTrafficDrivesOnItsOwn) {
  struct Case {
    double speedFactor, step;
  } cases[] = {{1.0, 10}, {2.0, 125.0 / 7}, {0.5, 0}};
  for (const Case& c : cases) {
    State().SpeedFactor = c.speedFactor;
    Car->Step = c.step;
    TWallSprite* crack = SpawnAt(kCrack, 200, 10.5);
    TWallSprite* finish = SpawnAt(kFinishLine, 167, -50);
    TWallSprite* traffic = SpawnAt(TrafficKind(7, false), 300, -100);
    traffic->OwnSpeed = -45.0 / 14;
    traffic->LaneChangeTimer = 100000;  // no lane change
    traffic->TurretKind = Turret::None;
    crack->OnMove(12);
    finish->OnMove(12);
    traffic->OnMove(12);
    EXPECT_EQ(crack->Y, 10.5 + c.step * 0.25);
    EXPECT_EQ(finish->Y, -50 + c.step * 0.25);
    EXPECT_EQ(Road().FinishLineY, -50) << "the position before the move";
    EXPECT_EQ(traffic->Y, -100 + (-45.0 / 14 * c.speedFactor + c.step) * 0.25);
    EXPECT_EQ(traffic->X, 300);
    Road().KillAllRoadObjects();
  }
}

TEST_F(RoadTest, TrafficChangesLanesNowAndThen) {
  struct Case {
    int32_t draw;
    double shift;  // over the whole lane change
  } cases[] = {{1, 67.5}, {2, -67.5}, {0, 0}, {3, 0}};
  Car->Step = 0;
  for (const Case& c : cases) {
    TWallSprite* t = SpawnAt(TrafficKind(9, true), 300, 100);
    t->OwnSpeed = 0;
    t->TurretKind = Turret::None;
    State().Rng.SetSeed(SeedDrawing(150, c.draw));
    t->OnMove(12);
    EXPECT_EQ(t->X, 300) << "the sideways step starts with the next move";
    // The shift is spread over 63 moves at 67.5 / 63 per move. The timer starts at 750 less the
    // current 12 ms move, which is 738.
    EXPECT_EQ(t->LateralSpeed, c.draw == 0 || c.draw == 3 ? 0 : c.shift / 63);
    EXPECT_EQ(t->LaneChangeTimer, c.draw == 1 || c.draw == 2 ? 738 : 0);
    if (c.draw == 1 || c.draw == 2) {
      // 750 ms at 12 ms a move: 63 moves sideways, then it drives straight again.
      for (int i = 0; i < 63; ++i)
        t->OnMove(12);
      EXPECT_NEAR(t->X, 300 + c.shift, 1e-9);
      EXPECT_EQ(t->LateralSpeed, 0);
      EXPECT_EQ(t->LaneChangeTimer, 0);
    }
    Road().KillAllRoadObjects();
  }
}

TEST_F(RoadTest, TrafficKeepsToTheRoad) {
  struct Case {
    double x, lateral, expectedX;
    bool stopped;
  } cases[] = {
      {168, -15.0 / 14, 167, true},
      {167, 0, 167, true},
      {589.5, 15.0 / 14, 620 - kTrafficWidth, true},
      {590, 0, 620 - kTrafficWidth, true},  // right edge at 620 counts
      {300, 15.0 / 14, 300 + 15.0 / 14, false},
  };
  Car->Step = 0;
  for (const Case& c : cases) {
    TWallSprite* t = SpawnAt(TrafficKind(8, false), c.x, 100);
    t->OwnSpeed = 0;
    t->TurretKind = Turret::None;
    t->LateralSpeed = c.lateral;
    t->LaneChangeTimer = 500;
    t->OnMove(12);
    EXPECT_DOUBLE_EQ(t->X, c.expectedX) << c.x;
    EXPECT_EQ(t->LateralSpeed, c.stopped ? 0 : c.lateral) << c.x;
    EXPECT_EQ(t->LaneChangeTimer, c.stopped ? 0 : 488) << c.x;
    Road().KillAllRoadObjects();
  }
}

TEST_F(RoadTest, BonusesArePickedUp) {
  struct Case {
    uint8_t kind;
    std::function<bool(const TMyCarSprite&)> given;
  } cases[] = {
      {kGun, [](const TMyCarSprite& c) { return c.HasGun == 1 && c.Ammo == 999; }},
      {kEngine, [](const TMyCarSprite& c) { return c.EngineBoost == 1; }},
      {kShield, [](const TMyCarSprite& c) { return c.ShieldOn == 1; }},
      {kEnergy, [](const TMyCarSprite& c) { return c.Energy == 80; }},
      {kGun2, [](const TMyCarSprite& c) { return c.HasGun2 == 1 && c.Ammo == 30; }},
      {kRockets, [](const TMyCarSprite& c) { return c.HasRockets == 1 && c.Ammo == 20; }},
      {kRockets2, [](const TMyCarSprite& c) { return c.HasRockets2 == 1 && c.Ammo == 20; }},
      {kMegaBomb, [](const TMyCarSprite& c) { return c.HasMegaBomb == 1 && c.Ammo == 1; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(RoadObjectName(c.kind));
    // Each case starts with no bonus running, no main gun, the second gun set and 30 energy, so
    // the Energy case shows 30 rising to 80.
    Car->EndAllBonuses();
    Car->HasGun = 0;
    Car->HasGun2 = 1;
    Car->Energy = 30;
    Sound().ClearEvents();
    // The bonus is placed right on the car, so one CheckCollisions call picks it up.
    TWallSprite* bonus = SpawnOnCar(c.kind);
    bonus->CheckCollisions();
    EXPECT_TRUE(c.given(*Car));
    EXPECT_EQ(bonus->PickedUp, 1);
    EXPECT_TRUE(Played("Bonus"));
    EXPECT_EQ(bonus->Exploding, 0);
    Road().KillAllRoadObjects();
  }
}

TEST_F(RoadTest, HazardsUpsetTheCarOnce) {
  struct Case {
    uint8_t kind;
    double speed;
    std::optional<Handling> state;  // none: a skid to either side
    double target, stateTime;
    const char* sound;
  } cases[] = {
      {kCrack, 10, Handling::Slowing, 7.5, 0, nullptr},
      {kStonesSmall, 10, Handling::Slowing, 5, 0, nullptr},
      {kWaterSmall, 3, std::nullopt, 0, 700, "Water"},
      {kWaterSmall, 10, std::nullopt, 10 - 25.0 / 7, 700, "Water"},
      {kSpikesBig, 10, Handling::Spiked, 25.0 / 7, 5000, "Spike"},
      {kSpikesSmall, 2, Handling::Spiked, 3.5714285714285716, 5000, "Spike"},
  };
  for (const Case& c : cases) {
    for (int32_t side : {0, 1}) {
      SCOPED_TRACE(RoadObjectName(c.kind));
      Car->Speed = c.speed;
      Car->HandlingState = Handling::Normal;
      Car->TargetSpeed = 0;
      Car->StateTime = 0;
      Sound().ClearEvents();
      TWallSprite* hazard = SpawnOnCar(c.kind);
      // Side 0 or 1 is forced as the first Random(2), so that water is checked with both skid
      // directions.
      State().Rng.SetSeed(SeedDrawing(2, side));
      hazard->CheckCollisions();
      const Handling skid = side == 0 ? Handling::SkidLeft : Handling::SkidRight;
      EXPECT_EQ(Car->HandlingState, c.state.value_or(skid));
      EXPECT_EQ(Car->TargetSpeed, c.target);
      EXPECT_EQ(Car->StateTime, c.stateTime);
      // CanCollide turns false after the first hit, so the hazard acts only once.
      EXPECT_FALSE(hazard->CanCollide);
      if (c.sound != nullptr) {
        EXPECT_TRUE(Played(c.sound));
      }
      const auto plays =
          std::count_if(Sound().Events().begin(), Sound().Events().end(),
                        [](const SoundEvent& e) { return e.What == SoundEvent::Play; });
      EXPECT_EQ(plays, c.sound != nullptr ? 1 : 0);
      // It acts once: still on the car, it no longer collides.
      Car->HandlingState = Handling::Normal;
      EXPECT_EQ(hazard->CheckCollisions(), 0);
      // A move while the hazard still overlaps the car must not trigger it again, explode it or
      // pick it up.
      hazard->OnMove(12);
      EXPECT_EQ(Car->HandlingState, Handling::Normal);
      EXPECT_EQ(hazard->Exploding + hazard->PickedUp, 0);
      Road().KillAllRoadObjects();
    }
  }
}

TEST_F(RoadTest, SmallWallWrecksTheCarAndExplodes) {
  TWallSprite* wall = SpawnOnCar(kWallSmall);
  wall->CheckCollisions();
  EXPECT_EQ(wall->Exploding, 1);
  // The wall explodes but keeps CanCollide; Exploding is what stops the second call from costing
  // another life.
  EXPECT_TRUE(wall->CanCollide);
  EXPECT_EQ(Car->Status, CarStatus::Wrecked);
  // The fixture starts with 4 lives, so one wreck leaves 3.
  EXPECT_EQ(State().Lives, 3);
  EXPECT_TRUE(Played("WallExplosion"));
  EXPECT_TRUE(Played("PlayerExplosion"));
  // An exploding wall does nothing more.
  wall->CheckCollisions();
  EXPECT_EQ(State().Lives, 3);
}

TEST_F(RoadTest, ScenerySitsStillUnderTheCar) {
  for (uint8_t kind : {kFenseLeft, kBushRight, kCarLeft, kFinishLine}) {
    Car->Speed = 10;
    TWallSprite* o = SpawnOnCar(kind);
    // Scenery still reports the contact with a count of at least 1, but it changes nothing on the
    // car or the object and plays no sound.
    EXPECT_GE(o->CheckCollisions(), 1);
    EXPECT_EQ(Car->HandlingState, Handling::Normal);
    EXPECT_EQ(o->PickedUp + o->Exploding, 0);
    EXPECT_TRUE(o->CanCollide);
    Road().KillAllRoadObjects();
  }
  EXPECT_TRUE(Sound().Events().empty());
}

TEST_F(RoadTest, FinishedCarIsLeftAlone) {
  Car->Finished = 1;
  Car->Status = CarStatus::Finished;
  Car->Speed = 10;
  TWallSprite* bonus = SpawnOnCar(kRockets);
  TWallSprite* traffic = SpawnOnCar(TrafficKind(10, false));
  TWallSprite* spikes = SpawnOnCar(kSpikesSmall);
  bonus->CheckCollisions();
  traffic->CheckCollisions();
  spikes->CheckCollisions();
  // A finished car is left alone by all three objects: it gets no rockets, loses no energy from
  // its full 100, and gets no spike state.
  EXPECT_EQ(bonus->PickedUp, 0);
  EXPECT_EQ(Car->HasRockets, 0);
  EXPECT_EQ(traffic->Exploding, 0);
  EXPECT_EQ(Car->Energy, 100);
  EXPECT_EQ(Car->HandlingState, Handling::Normal);
  EXPECT_TRUE(spikes->CanCollide);
}

TEST_F(RoadTest, WreckedCarStillTakesBonusesButIsNotRammed) {
  // Crash wrecks the car directly. Bonuses still apply to a wrecked car, but the traffic keeps its
  // 30 hit points and the car's energy is untouched.
  Car->Crash();
  ASSERT_EQ(Car->Status, CarStatus::Wrecked);
  const int32_t lives = State().Lives;
  TWallSprite* bonus = SpawnOnCar(kShield);
  TWallSprite* traffic = SpawnOnCar(TrafficKind(10, false));
  bonus->CheckCollisions();
  EXPECT_EQ(bonus->PickedUp, 1);
  EXPECT_EQ(Car->ShieldOn, 1);
  traffic->CheckCollisions();
  EXPECT_EQ(traffic->HitPoints, 30);
  EXPECT_EQ(traffic->Exploding, 0);
  EXPECT_EQ(Car->Energy, 100);
  Road().KillAllRoadObjects();

  TWallSprite* wall = SpawnOnCar(kWallSmall);
  wall->CheckCollisions();
  EXPECT_EQ(wall->Exploding, 1);
  EXPECT_EQ(Car->Status, CarStatus::Wrecked);
  EXPECT_EQ(State().Lives, lives) << "a wrecked car does not crash again";
}

TEST_F(RoadTest, RammingTrafficCostsEnergy) {
  // A Car10 has 30 hit points.
  struct Case {
    int32_t energy;
    int32_t hitPointsLeft;
    bool trafficExplodes;
    int32_t energyLeft;
    CarStatus status;
    Handling handling;
    double target;
  } cases[] = {
      // stronger: it explodes, the car slows to half speed
      {40, 30, true, 10, CarStatus::Driving, Handling::Slowing, 5},
      // weaker: both lose the difference
      {20, 10, false, 10, CarStatus::Driving, Handling::Normal, 0},
      // even: it explodes and the car is wrecked
      {30, 30, true, 100, CarStatus::Wrecked, Handling::Normal, 0},
      // far weaker: the damage wrecks the car
      {10, 20, false, -10, CarStatus::Wrecked, Handling::Normal, 0},
  };
  // From the table: with 40 energy the traffic explodes and the car keeps 10. With 20 energy the
  // traffic keeps 10 of its 30 hit points and the car keeps 10. With 10 energy the traffic keeps
  // 20, the energy column gives -10, and the car is wrecked. An even 30 explodes the traffic and
  // wrecks the car.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.energy);
    // The car's status, visibility, speed, energy and handling are reset for each case, because
    // the previous case may have wrecked it.
    Car->Status = CarStatus::Driving;
    Car->Visible = true;
    Car->Speed = 10;
    Car->Energy = c.energy;
    Car->HandlingState = Handling::Normal;
    Car->TargetSpeed = 0;
    State().Score = 0;
    TWallSprite* t = SpawnOnCar(TrafficKind(10, false));
    t->CheckCollisions();
    EXPECT_EQ(t->HitPoints, c.hitPointsLeft);
    EXPECT_EQ(t->Exploding, c.trafficExplodes);
    EXPECT_EQ(Car->Status, c.status);
    if (c.status == CarStatus::Driving) {
      EXPECT_EQ(Car->Energy, c.energyLeft);
      EXPECT_EQ(Car->HandlingState, c.handling);
      EXPECT_EQ(Car->TargetSpeed, c.target);
    }
    EXPECT_EQ(State().Score, 0) << "ramming never scores";
    Road().KillAllRoadObjects();
  }
}

TEST_F(RoadTest, RammingTwiceWhileStillTouching) {
  Car->Energy = 20;
  TWallSprite* t = SpawnOnCar(TrafficKind(10, true));
  // First ram: 20 energy against 30 hit points leaves 10 and 10. The second call, with the cars
  // still overlapping, rams again at 10 against 10.
  t->CheckCollisions();
  EXPECT_EQ(t->HitPoints, 10);
  EXPECT_EQ(Car->Energy, 10);
  t->CheckCollisions();
  EXPECT_EQ(t->Exploding, 1);
  EXPECT_EQ(Car->Status, CarStatus::Wrecked) << "10 more wrecks the car";

  // With the shield the same second blow leaves it driving.
  Car->Respawn();
  Car->Energy = 10;
  Car->ShieldOn = 1;
  TWallSprite* u = SpawnOnCar(TrafficKind(10, true));
  u->HitPoints = 10;
  u->CheckCollisions();
  EXPECT_EQ(u->Exploding, 1);
  EXPECT_EQ(Car->Status, CarStatus::Driving);
  EXPECT_EQ(Car->Energy, 4);
}

TEST_F(RoadTest, TrafficWrecksTrafficAndWalls) {
  struct Case {
    uint8_t other;
    bool otherExploding;
    bool bothExplode;
  } cases[] = {
      {TrafficKind(5, false), false, true},
      {TrafficKind(5, true), false, true},
      {kWallSmall, false, true},
      {TrafficKind(5, false), true, false},  // an explosion no longer wrecks anything
      {kCrack, false, false},
      {kGun, false, false},
      {kFenseLeft, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(RoadObjectName(c.other));
    TWallSprite* t = SpawnAt(TrafficKind(14, false), 300, 100);
    // The other object is placed 10 across and 10 down, so it overlaps the 30 x 60 traffic car.
    TWallSprite* o = SpawnAt(c.other, 310, 110);
    if (c.otherExploding) o->Explode();
    State().Score = 0;
    t->CheckCollisions();
    EXPECT_EQ(t->Exploding, c.bothExplode);
    EXPECT_EQ(o->Exploding, c.bothExplode || c.otherExploding);
    EXPECT_EQ(State().Score, 0);
    // Seen from the other side: only traffic acts.
    if (!c.bothExplode && !c.otherExploding) {
      o->CheckCollisions();
      EXPECT_EQ(t->Exploding + o->Exploding, 0);
    }
    Road().KillAllRoadObjects();
  }
}

TEST_F(RoadTest, ExplosionStaysCentredOnTheObject) {
  struct Case {
    uint8_t kind;
    Blast size;  // set before; None: the kind's own
    const char* image;
    int32_t width;
    int32_t patterns;
  } cases[] = {
      {kWallSmall, Blast::None, "ExplosionSmall", kSmallBlast, 5},
      {kGun, Blast::None, "ExplosionSmall", kSmallBlast, 5},
      {TrafficKind(11, false), Blast::None, "ExplosionBig", kBigBlast, 6},
      {TrafficKind(11, true), Blast::Bomb, "BombExplosion", kBombBlast, 7},
      {kFenseLeft, Blast::None, "FenseLeft", kPieceSize,
       1},  // no explosion of its own: keeps its picture
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.image);
    // Worked centre for the oncoming Car11 with a bomb blast: the 30 x 60 car at (300.25, 100) has
    // its centre at (315.25, 130), so the 80 x 80 blast around it sits at (275.25, 90).
    TWallSprite* o = SpawnAt(c.kind, 300.25, 100);
    // A blast size set before Explode replaces the kind's own.
    if (c.size != Blast::None) o->ExplosionSize = c.size;
    // Own speed, lateral speed and cycle position are set to non-zero values so that their reset
    // to 0 is visible.
    o->OwnSpeed = 2;
    o->LateralSpeed = 1;
    o->CyclePos = 2;
    const double cx = o->X + o->Width / 2.0;
    const double cy = o->Y + o->Height / 2.0;
    o->Explode();
    EXPECT_EQ(o->Image, Form().MDXImageList3.Lookup(c.image));
    EXPECT_EQ(o->Width, c.width);
    EXPECT_EQ(o->Height, c.width);
    EXPECT_EQ(o->X + o->Width / 2.0, cx);
    EXPECT_EQ(o->Y + o->Height / 2.0, cy);
    EXPECT_EQ(o->CycleLength, c.patterns);
    EXPECT_FALSE(o->CycleLoops);
    EXPECT_EQ(o->CycleRate, 25);
    EXPECT_EQ(o->CyclePos, 0);
    EXPECT_EQ(o->OwnSpeed, 0);
    EXPECT_EQ(o->LateralSpeed, 0);
    EXPECT_EQ(o->Exploding, 1);
    Road().KillAllRoadObjects();
  }
}

TEST_F(RoadTest, ExplosionSoundsOnlyWhileTheCarDrives) {
  for (CarStatus status : {CarStatus::Driving, CarStatus::Wrecked, CarStatus::Finished}) {
    Car->Status = status;
    Sound().ClearEvents();
    SpawnAt(kGun, 300, 100)->Explode();
    // The gun bonus sounds WallExplosion when it explodes only while the car is Driving; a Wrecked
    // or Finished car hears nothing.
    EXPECT_EQ(Played("WallExplosion"), status == CarStatus::Driving) << CarStatusNumber(status);
    Road().KillAllRoadObjects();
  }
}

TEST_F(RoadTest, AnimationsRunAtTheirRate) {
  // A bonus loops through its 4 patterns at 5 %, an explosion plays once at 25 %: at 85 frames
  // a second (12 ms, speed factor 1) that is 0.05 and 0.25 patterns a move.
  Car->Step = 0;
  TWallSprite* bonus = SpawnAt(kEngine, 300, 100);
  TWallSprite* wall = SpawnAt(kWallSmall, 400, 100);
  wall->Explode();
  bonus->OnMove(12);  // takes up its speed
  wall->OnMove(12);
  for (int i = 0; i < 10; ++i) {
    bonus->OnMove(12);
    wall->OnMove(12);
  }
  // The first move advanced neither cycle, so the ten moves give 10 x 0.05 = 0.5 and 10 x 0.25 =
  // 2.5.
  EXPECT_NEAR(bonus->CyclePos, 0.5, 1e-9);
  EXPECT_NEAR(wall->CyclePos, 2.5, 1e-9);
  // Six moves later the explosion shows its last pattern: from then on the sweep frees it.
  for (int i = 0; i < 6; ++i)
    wall->OnMove(12);
  // 2.5 + 6 x 0.25 = 4, the last of the five blast patterns.
  EXPECT_NEAR(wall->CyclePos, 4, 1e-9);
  // The bonus starts over before the last half pattern.
  for (int i = 0; i < 60; ++i)
    bonus->OnMove(12);
  // Without wrapping, sixty more moves would take the bonus from 0.5 to 3.5. It must have gone
  // back to the start before that, which keeps Pattern() within its four patterns.
  EXPECT_LT(bonus->CyclePos, 3.5);
  EXPECT_LT(bonus->Pattern(), 4);
}

}  // namespace
}  // namespace velbrix
