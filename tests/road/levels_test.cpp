/*
 * Checks the per-level tables and what StartLevel does to a race already under way. The weight
 * test compares FillSpawnChance with the kind rows directly, and the time and distance test walks
 * through paired levels and the clamp at 32 bits. The StartLevel tests build a mid-race state with
 * DriveAWhile, call StartLevel, and then sort the car and road into what is reset and what is
 * kept. They also cover the level-0 case, where bonuses survive, and the restart case, where the
 * weights must not compound.
 */
#include "road/levels.h"

#include <gtest/gtest.h>

#include <vector>

#include "road/course.h"
#include "road/road_fixture.h"
#include "road/wall_sprite.h"
#include "sprites/caption_sprite.h"

namespace velbrix {
namespace {

using namespace road_kinds;
using testing::RoadTest;
using testing::SpawnIndexOf;

// Level 1 rolls at the kinds' weights, every later level at the weights times the level
// factors; element 0 is no spawn index and is left alone.
TEST(LevelTablesTest, WeightsPerLevel) {
  for (int32_t level : {1, 2, 3, 10, 99}) {
    SCOPED_TRACE(level);
    // The vector holds one element with a marker value, so the checks show two things:
    // FillSpawnChance resizes it to one slot per spawn index plus slot 0, and it leaves slot 0 as
    // it was.
    std::vector<double> w = {-1};
    FillSpawnChance(level, w);
    ASSERT_EQ(w.size(), static_cast<size_t>(SpawnIndexes()) + 1);
    EXPECT_EQ(w[0], -1);
    for (int32_t i = 1; i <= SpawnIndexes(); ++i) {
      const RoadKind& row = RoadKindRow(SpawnIndexKind(i));
      EXPECT_EQ(w[i], level == 1 ? row.Weight : row.Weight * row.LevelFactor) << i;
    }
    // Oncoming traffic: 0.02 x 1.4 in double precision is not quite 0.028.
    EXPECT_EQ(w[SpawnIndexOf(TrafficKind(5, true))], level == 1 ? 0.02 : 0.027999999999999997);
  }
}

TEST_F(RoadTest, LevelsGrowEveryTwoLevels) {
  // Times and distances step once per pair of levels, adding 30000 ms and 13000 distance per pair.
  // Level 10 is pair 4: 60000 + 4 x 30000 = 180000. Level 101 is pair 50: 15000 + 50 x 13000 =
  // 665000. Level 0 gets level 1's values.
  struct Case {
    int32_t level, timeLimit, finishDistance;
  } cases[] = {
      {1, 60000, 15000},   {2, 60000, 15000},
      {3, 90000, 28000},   {4, 90000, 28000},
      {5, 120000, 41000},  {6, 120000, 41000},
      {10, 180000, 67000}, {101, 1560000, 665000},
      {0, 60000, 15000},   {2000000000, INT32_MAX, INT32_MAX},  // never past 32 bits
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TimeLimit(c.level), c.timeLimit) << c.level;
    EXPECT_EQ(FinishDistance(c.level), c.finishDistance) << c.level;
  }
}

class StartLevelTest : public RoadTest {
 protected:
  void SetUp() override {
    RoadTest::SetUp();
    // A small picture named Marker is added for the caption sprite. Its Y starts at 40, so the
    // move to 225 after StartLevel is visible.
    Form().MDXImageList3.Add(testing::Block("Marker", 10, 4));
    Marker = new TCaptionSprite(Form(), "Marker", true);
    Marker->Y = 40;
    Race().ProgressMarker = Marker;
  }

  // A car in the middle of a level, with bonuses running.
  void DriveAWhile() {
    Car->GiveBonus(Bonus::Engine);   // engine: a higher speed limit, twice the acceleration
    Car->GiveBonus(Bonus::Rockets);  // rockets
    Road().FinishSpawned = 1;
    Car->Finished = 1;
    Car->StoppedAtFinish = 1;
    Car->Status = CarStatus::Finished;
    Car->Speed = 20;
    Car->Distance = 5000;
    Car->TargetSpeed = 3;
    Car->HandlingState = Handling::Spiked;
    Car->StateTime = 100;
    Car->ControlsOn = 0;
    Car->Heading = 5;
    Car->SetZ(7);
    Car->X = 400;
    Car->Energy = 55;
    State().Score = 1234;
    State().Lives = 2;
    Road().BatchDistance = 55;
    Road().BatchSpawnCount = 3;
    Road().FinishLineY = 300;
    // Every weight is overwritten with 0.5, so the later checks show that StartLevel refills them
    // from the tables.
    std::fill(Road().SpawnChance.begin() + 1, Road().SpawnChance.end(), 0.5);
    // Two live road objects and five player bullets are put in play, and all of them must be gone
    // after StartLevel.
    SpawnAt(kCrack, 300, 100);
    SpawnAt(TrafficKind(5, true), 400, 200);
    for (int i = 0; i < 5; ++i)
      Bullets->AddBullet(0, Projectile::MachineGunBullet, 300, 300, 10, Shooter::Player);
    Sound().ClearEvents();
  }

  TCaptionSprite* Marker = nullptr;
};

TEST_F(StartLevelTest, NextLevelStartsAfresh) {
  State().Level = 3;
  DriveAWhile();
  Form().StartLevel(4);
  // The car.
  EXPECT_EQ(Road().FinishSpawned + Car->Finished + Car->StoppedAtFinish, 0);
  EXPECT_EQ(Car->Status, CarStatus::Driving);
  EXPECT_EQ(Car->EngineBoost, 0);
  EXPECT_EQ(Car->HasRockets, 0);
  EXPECT_EQ(Car->HasGun, 1);
  // The engine bonus raised the speed limit; after StartLevel it is back at the car-type value,
  // 125/7.
  EXPECT_EQ(Car->MaxSpeed, 125.0 / 7);
  // The bonuses end before the car-type row is loaded: the ended engine halves its doubled
  // acceleration, and the row puts the car's own value back.
  EXPECT_EQ(Car->Acceleration, 0.03);
  EXPECT_EQ(Car->Deceleration, 0.04);
  EXPECT_EQ(Car->Heading, 0);
  EXPECT_EQ(Car->Speed, 0);
  EXPECT_EQ(Car->Distance, 0);
  EXPECT_EQ(Car->TargetSpeed, 0);
  EXPECT_EQ(Car->HandlingState, Handling::Normal)
      << "also the slow-down the ended engine asked for";
  EXPECT_EQ(Car->StateTime, 0);
  EXPECT_EQ(Car->ControlsOn, 1);
  EXPECT_EQ(Car->Z(), 4);
  // The level.
  EXPECT_EQ(State().Level, 4);
  EXPECT_EQ(State().TimeLeft, 90000);
  EXPECT_EQ(Road().BatchDistance, 0);
  EXPECT_EQ(Road().BatchSpawnCount, 0);
  EXPECT_EQ(Marker->Y, 225.0);
  EXPECT_EQ(LiveObjects(), 0);
  EXPECT_EQ(Road().FinishLineY, -100.0);
  // Level 4 weights: small stones roll at 0.36 against level 1's 0.3, and the oncoming Car20 gets
  // the same product as the Car5 example in the weight test.
  EXPECT_EQ(Road().SpawnChance[SpawnIndexOf(kStonesSmall)], 0.36);
  EXPECT_EQ(Road().SpawnChance[SpawnIndexOf(TrafficKind(20, true))], 0.027999999999999997);
  EXPECT_EQ(ActiveBullets(), 0);
  EXPECT_FALSE(Played("BonusLost")) << "bonuses end silently";
  // Last, the level intro.
  EXPECT_EQ(State().DialogState, Dialog::LevelIntro);
  EXPECT_EQ(State().DialogTimer, 2000);
  // What a level start keeps.
  EXPECT_EQ(State().Score, 1234);
  EXPECT_EQ(State().Lives, 2);
  EXPECT_EQ(Car->Energy, 55);
  EXPECT_EQ(Car->X, 400);
}

TEST_F(StartLevelTest, FirstLevelSinceStartUpLeavesTheNewCarsWeaponsAlone) {
  State().Level = 0;
  DriveAWhile();
  // The level was 0, so the rockets and engine given in DriveAWhile stay. The weights are level
  // 1's plain ones.
  Form().StartLevel(1);
  EXPECT_EQ(Car->HasRockets, 1);
  EXPECT_EQ(Car->EngineBoost, 1);
  EXPECT_EQ(Car->MaxSpeed, 125.0 / 7) << "the car-type row is loaded all the same";
  EXPECT_EQ(State().Level, 1);
  EXPECT_EQ(State().TimeLeft, 60000);
  EXPECT_EQ(Road().SpawnChance[SpawnIndexOf(kStonesSmall)], 0.3);
  EXPECT_EQ(Road().SpawnChance[SpawnIndexOf(TrafficKind(20, true))], 0.02);
}

TEST_F(StartLevelTest, RestartingALevelGivesTheFullTimeAndTheSameWeights) {
  State().Level = 2;
  // Starting the current level again must give the full time back, even after the time ran below
  // zero.
  Form().StartLevel(2);
  const auto weights = Road().SpawnChance;
  DriveAWhile();
  State().TimeLeft = -12;
  Form().StartLevel(2);
  EXPECT_EQ(State().TimeLeft, 60000);
  EXPECT_EQ(Road().SpawnChance, weights) << "taken from the base tables each time";
  // Level 3 gets the same weights as level 2, because each level past the first multiplies the
  // base weights by the factors once and does not build on the previous level.
  Form().StartLevel(3);
  EXPECT_EQ(Road().SpawnChance, weights);
  EXPECT_EQ(LiveObjects(), 0);
}

}  // namespace
}  // namespace velbrix
