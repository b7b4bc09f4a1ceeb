#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "road/course.h"
#include "road/levels.h"
#include "road/road_fixture.h"
#include "road/wall_sprite.h"

namespace velbrix {
namespace {

using namespace road_kinds;
using testing::RoadTest;
using testing::SpawnIndexOf;

class CourseTest : public RoadTest {
 protected:
  void SetUp() override {
    RoadTest::SetUp();
    std::ranges::fill(Road().SpawnChance, 0);
    Road().BatchDistance = 0;
    Road().BatchSpawnCount = 0;
  }

  bool HasLive(uint8_t kind) {
    for (int32_t i = 1; i <= 30; ++i) {
      if (Road().RoadSlotUsed[i] == 1 && Road().RoadSlots[i]->Kind == kind) return true;
    }
    return false;
  }

  // Fills `n` slots with finish lines, which are never rejected, out of the way.
  void FillSlots(int32_t n) {
    for (int32_t i = 0; i < n; ++i)
      SpawnAt(kFinishLine, 167, 700);
  }
};

TEST(SpawnIndexTest, IndexesMapAroundTheKindsWithoutIndex) {
  EXPECT_EQ(SpawnIndexKind(1), kGun);
  EXPECT_EQ(SpawnIndexKind(24), kCarRight);
  EXPECT_EQ(SpawnIndexKind(25), TrafficKind(5, false));
  EXPECT_EQ(SpawnIndexKind(26), TrafficKind(5, true));
  EXPECT_EQ(SpawnIndexKind(56), TrafficKind(20, true));
}

TEST_F(CourseTest, FinishLineComesOnceTheLevelIsDriven) {
  struct Case {
    int32_t level;
    double distance;
    uint8_t finishSpawned;
    bool placed;
  } cases[] = {
      {1, 14999.99, 0, false}, {1, 15000, 0, true}, {2, 15000, 0, true},
      {3, 27999, 0, false},    {3, 28000, 0, true}, {1, 20000, 1, false},
  };
  for (double step : {0.0, 125.0 / 7}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.distance);
      State().Level = c.level;
      FillSpawnChance(2, Road().SpawnChance);
      Car->Step = step;
      Car->Distance = c.distance;
      Road().FinishSpawned = c.finishSpawned;
      Road().BatchDistance = 150;
      State().Rng.SetSeed(77);
      Road().SpawnRoadObjects(State().Level);
      EXPECT_EQ(HasLive(kFinishLine), c.placed);
      EXPECT_EQ(Road().FinishSpawned, 1 - (!c.placed && c.finishSpawned == 0));
      if (c.placed) {
        // Nothing else is rolled in that frame.
        EXPECT_EQ(State().Rng.Seed(), 77u);
        EXPECT_EQ(Road().BatchDistance, 150);
        EXPECT_EQ(LiveObjects(), 1);
      } else {
        EXPECT_GE(DrawsSince(77), 32) << "the traffic is rolled";
      }
      Road().KillAllRoadObjects();
    }
  }
}

TEST_F(CourseTest, FinishRuleFiresOnceEvenWithTheRoadFull) {
  FillSlots(30);
  Car->Distance = 15000;
  Road().SpawnRoadObjects(State().Level);
  EXPECT_EQ(Road().FinishSpawned, 1);
  EXPECT_EQ(LiveObjects(), 30);
  delete Road().RoadSlots[4];
  State().Rng.SetSeed(5);
  Road().SpawnRoadObjects(State().Level);
  EXPECT_EQ(LiveObjects(), 29) << "no second finish line";
  EXPECT_EQ(DrawsSince(5), 32) << "the traffic is rolled instead";
}

TEST_F(CourseTest, EveryRollDrawsEvenWhenTheCarStands) {
  // Step 0: every chance is 0, yet every roll takes its number.
  struct Case {
    double batchDistance;
    uint8_t finishSpawned;
    int32_t draws;
    double batchDistanceAfter;
  } cases[] = {
      {0, 0, 32, 0},      // traffic only
      {100, 0, 32, 100},  // exactly 100 is not yet a batch
      {100.5, 0, 56, 0},  // a batch of 24 rolls, the surplus dropped
      {150, 1, 32, 150},  // no batches once the finish line is on its way
  };
  FillSpawnChance(1, Road().SpawnChance);
  Car->Step = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.batchDistance);
    Road().BatchDistance = c.batchDistance;
    Road().FinishSpawned = c.finishSpawned;
    State().Rng.SetSeed(11);
    Road().SpawnRoadObjects(State().Level);
    EXPECT_EQ(DrawsSince(11), c.draws);
    EXPECT_EQ(Road().BatchDistance, c.batchDistanceAfter);
    State().Rng.SetSeed(11);
    Road().SpawnScenery();
    EXPECT_EQ(DrawsSince(11), 10);
    EXPECT_EQ(LiveObjects(), 0);
  }
}

// Each roll succeeds when its chance is above the drawn number: one number more and it fails.
TEST_F(CourseTest, RollsSucceedJustBelowTheirChance) {
  struct Case {
    const char* what;
    double speedFactor;
    double step;
    int32_t level;
    double batchDistance;
    int32_t position;  // of the deciding draw
    int32_t lastHit;   // the highest number that still succeeds
    uint8_t kind;
    bool scenery;
  } cases[] = {
      // Scenery: 0.2 x (Step / 600) / 4 / SpeedFactor, about 0.00149 = 48.76 / 32768.
      {"fence", 1.0, 125.0 / 7, 1, 0, 0, 48, kFenseLeft, true},
      {"fence, half the frame rate", 2.0, 250.0 / 7, 1, 0, 0, 48, kFenseLeft, true},
      // Batch: weight x (Step / 480) / 2; Engine on level 2: 36.57 / 32768.
      {"engine", 1.0, 125.0 / 7, 2, 101, 1, 36, kEngine, false},
      // Batch: StonesSmall on level 1: 182.86 / 32768.
      {"stones", 1.0, 125.0 / 7, 1, 101, 10, 182, kStonesSmall, false},
      // Traffic: (Step / 480) x weight / 3; Car5 on level 1: 2.03 / 32768.
      {"Car5", 1.0, 125.0 / 7, 1, 0, 0, 2, TrafficKind(5, false), false},
      // Car5_Inv on level 2 (weight 0.027999999999999997): 11.38 / 32768.
      {"Car5_Inv", 1.0, 125.0 / 7, 2, 0, 1, 11, TrafficKind(5, true), false},
  };
  for (const Case& c : cases) {
    for (int32_t drawn : {c.lastHit, c.lastHit + 1}) {
      SCOPED_TRACE(std::string(c.what) + " " + std::to_string(drawn));
      State().SpeedFactor = c.speedFactor;
      Car->Step = c.step;
      FillSpawnChance(c.level, Road().SpawnChance);
      Road().BatchDistance = c.batchDistance;
      State().Rng.SetSeed(SeedDrawing(32768, drawn, c.position));
      if (c.scenery) {
        Road().SpawnScenery();
      } else {
        Road().SpawnRoadObjects(State().Level);
      }
      EXPECT_EQ(HasLive(c.kind), drawn == c.lastHit);
      Road().KillAllRoadObjects();
    }
  }
}

TEST_F(CourseTest, BatchStopsAtTwoObjects) {
  // Step 960 makes c = 2: a weight of 1 always succeeds.
  Car->Step = 960;
  Road().SpawnChance[9] = 1;   // Crack
  Road().SpawnChance[21] = 1;  // BushLeft
  Road().SpawnChance[22] = 1;  // BushRight: never reached
  Road().BatchDistance = 101;
  Road().BatchSpawnCount = 7;
  State().Rng.SetSeed(3);
  Road().SpawnRoadObjects(State().Level);
  EXPECT_TRUE(HasLive(kCrack));
  EXPECT_TRUE(HasLive(kBushLeft));
  EXPECT_FALSE(HasLive(kBushRight));
  EXPECT_EQ(Road().BatchSpawnCount, 2);
  // Rolls for indexes 1..21, the crack's lane, then the 32 traffic rolls.
  EXPECT_EQ(DrawsSince(3), 21 + 1 + 32);
}

TEST_F(CourseTest, BatchOfRejectedPlacementsRollsEveryIndex) {
  // A wide block at the top of the road takes every lane; only the parked car on the right
  // verge finds room.
  TWallSprite* blocker = SpawnAt(kWallSmall, 150, -220);
  blocker->Width = 460;
  Car->Step = 960;
  for (int32_t i = 1; i <= 14; ++i)
    Road().SpawnChance[i] = 1;
  Road().SpawnChance[24] = 1;  // CarRight at 615
  Road().BatchDistance = 200;
  Road().SpawnRoadObjects(State().Level);
  EXPECT_EQ(LiveObjects(), 2);
  EXPECT_TRUE(HasLive(kCarRight));
  EXPECT_EQ(Road().BatchSpawnCount, 1);
}

TEST_F(CourseTest, TrafficHasNoCountLimitAndGoesOnAfterTheFinish) {
  Car->Step = 1440;  // c = 3: a weight of 1 always succeeds
  Road().SpawnChance[SpawnIndexOf(TrafficKind(5, true))] = 1;
  for (uint8_t finishSpawned : {0, 1, 1}) {
    Road().FinishSpawned = finishSpawned;
    Road().BatchSpawnCount = 5;
    const int32_t before = LiveObjects();
    Road().SpawnRoadObjects(State().Level);
    EXPECT_EQ(LiveObjects(), before + 1);
    // Out of the way of the next one.
    for (int32_t i = 1; i <= 30; ++i) {
      if (Road().RoadSlotUsed[i] == 1) Road().RoadSlots[i]->Y = 400;
    }
  }
}

TEST_F(CourseTest, FullRoadCreatesNothing) {
  FillSlots(30);
  const int32_t sprites = Form().MDXSpriteEngine.Engine().SpriteTotal;
  Road().BatchSpawnCount = 0;
  State().Rng.SetSeed(8);
  Road().SpawnObject(TrafficKind(7, false));
  EXPECT_EQ(LiveObjects(), 30);
  EXPECT_EQ(Road().BatchSpawnCount, 0);
  EXPECT_EQ(State().Rng.Seed(), 8u);
  EXPECT_EQ(Form().MDXSpriteEngine.Engine().SpriteTotal, sprites);
  // A freed slot is taken by the next object.
  delete Road().RoadSlots[7];
  TWallSprite* next = Spawn(TrafficKind(7, false));
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->Slot, 7);
  EXPECT_EQ(Road().BatchSpawnCount, 1);
}

TEST_F(CourseTest, KillAllRoadObjectsEmptiesTheRoad) {
  const int32_t sprites = Form().MDXSpriteEngine.Engine().SpriteTotal;
  FillSlots(12);
  SpawnAt(TrafficKind(9, true), 300, 100)->Explode();
  Road().KillAllRoadObjects();
  EXPECT_EQ(LiveObjects(), 0);
  for (int32_t i = 1; i <= 30; ++i)
    EXPECT_EQ(Road().RoadSlots[i], nullptr);
  EXPECT_EQ(Form().MDXSpriteEngine.Engine().SpriteTotal, sprites);
  Road().KillAllRoadObjects();  // nothing left to free
  EXPECT_EQ(Form().MDXSpriteEngine.Engine().SpriteTotal, sprites);
}

}  // namespace
}  // namespace velbrix
