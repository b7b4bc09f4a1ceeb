#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sprites/background_sprite.h"
#include "sprites/sprite.h"

namespace velbrix {
namespace {

// A sprite that remembers whom it hit and can react the ways the game's sprites do.
class THitProbe : public TSprite {
 public:
  THitProbe(TSprite* parent, std::string name, double x, double y, int32_t size = 10)
      : TSprite(parent), Name(std::move(name)) {
    X = x;
    Y = y;
    Width = size;
    Height = size;
  }

  void OnHit(TSprite* other, bool& done) override {
    Hits.push_back(static_cast<THitProbe*>(other)->Name);
    if (StopOn == Hits.back()) done = true;
    if (LeaveOnHit) CanCollide = false;
    if (JumpAway) {
      X = 5000;
      Y = 5000;
    }
  }
  bool AcceptsHit(TSprite*) const override { return Accepts; }

  std::string Name;
  std::vector<std::string> Hits;
  std::string StopOn;       // sets the check's done flag when hitting this one
  bool LeaveOnHit = false;  // clears its own CanCollide on its first hit
  bool JumpAway = false;    // moves far off on a hit
  bool Accepts = true;
};

using Names = std::vector<std::string>;

class Collisions : public ::testing::Test {
 protected:
  THitProbe* Add(TSprite* parent, const std::string& name, double x, double y) {
    return new THitProbe(parent, name, x, y);
  }
  TSpriteEngine engine_;
};

TEST_F(Collisions, ReportsEveryOverlapExceptItselfAndSpritesOutOfPlay) {
  THitProbe* seeker = Add(&engine_, "seeker", 100, 100);
  Add(&engine_, "left", 91, 100);       // overlaps by one pixel
  Add(&engine_, "touching", 110, 100);  // shares the right edge only
  Add(&engine_, "below", 105, 109.5);   // rounds to 110: touches only
  Add(&engine_, "under", 105, 108.5);   // rounds to 108: overlaps
  Add(&engine_, "far", 300, 300);
  Add(&engine_, "off", 100, 100)->CanCollide = false;
  Add(&engine_, "refuses", 100, 100)->Accepts = false;
  new TBackgroundSprite(&engine_);  // out of play from the start

  EXPECT_EQ(seeker->CheckCollisions(), 2);
  EXPECT_EQ(seeker->Hits, (Names{"left", "under"}));
  EXPECT_EQ(engine_.HitCount, 2);
  EXPECT_EQ(engine_.HitSeeker, seeker);
  EXPECT_EQ(engine_.HitArea, (Rect{100, 100, 110, 110}));
}

TEST_F(Collisions, BothSidesMustAcceptTheHit) {
  THitProbe* seeker = Add(&engine_, "seeker", 0, 0);
  Add(&engine_, "other", 5, 5);
  seeker->Accepts = false;
  EXPECT_EQ(seeker->CheckCollisions(), 0);
  EXPECT_TRUE(seeker->Hits.empty());
}

TEST_F(Collisions, ASpriteOutOfPlayChecksNothing) {
  THitProbe* seeker = Add(&engine_, "seeker", 0, 0);
  Add(&engine_, "other", 0, 0);
  seeker->CanCollide = false;
  EXPECT_EQ(seeker->CheckCollisions(), 0);
  EXPECT_TRUE(seeker->Hits.empty());
  EXPECT_EQ(engine_.CheckCollisions(), 0);  // the root has no root of its own
}

TEST_F(Collisions, LeavingPlayInTheHookStillReportsLaterSiblings) {
  THitProbe* seeker = Add(&engine_, "seeker", 0, 0);
  seeker->LeaveOnHit = true;
  THitProbe* first = Add(&engine_, "first", 2, 2);
  Add(first, "first-child", 0, 0);  // not entered once the seeker has left play
  Add(&engine_, "second", 4, 4);

  EXPECT_EQ(seeker->CheckCollisions(), 2);
  EXPECT_EQ(seeker->Hits, (Names{"first", "second"}));
  EXPECT_TRUE(engine_.HitStop);

  // The next frame's check finds nothing at once.
  seeker->Hits.clear();
  EXPECT_EQ(seeker->CheckCollisions(), 0);
  EXPECT_TRUE(seeker->Hits.empty());
}

TEST_F(Collisions, DoneStopsDescendingButNotTheSiblingLoops) {
  THitProbe* seeker = Add(&engine_, "seeker", 0, 0);
  THitProbe* a = Add(&engine_, "a", 1, 1);
  THitProbe* a1 = Add(a, "a1", 0, 0);
  Add(a1, "a11", 0, 0);
  Add(a, "a2", -1, -1);
  Add(&engine_, "b", 3, 3);
  Add(engine_.Items(2), "b1", 0, 0);

  // Without the flag the check walks the whole tree, parents before children.
  EXPECT_EQ(seeker->CheckCollisions(), 6);
  EXPECT_EQ(seeker->Hits, (Names{"a", "a1", "a11", "a2", "b", "b1"}));

  // Set on a1: a1's children are skipped, and every later visit stops after its own test.
  seeker->Hits.clear();
  seeker->StopOn = "a1";
  EXPECT_EQ(seeker->CheckCollisions(), 4);
  EXPECT_EQ(seeker->Hits, (Names{"a", "a1", "a2", "b"}));
}

TEST_F(Collisions, ASubtreeOutOfPlayIsSkippedWhole) {
  THitProbe* seeker = Add(&engine_, "seeker", 0, 0);
  THitProbe* a = Add(&engine_, "a", 1, 1);
  Add(a, "a1", 0, 0);
  a->CanCollide = false;
  Add(&engine_, "far", 500, 500);
  Add(engine_.Items(2), "near-child-of-far", -500, -500);
  EXPECT_EQ(seeker->CheckCollisions(), 1);
  EXPECT_EQ(seeker->Hits, (Names{"near-child-of-far"}));
}

TEST_F(Collisions, TheSeekersRectangleIsTakenOnce) {
  THitProbe* seeker = Add(&engine_, "seeker", 0, 0);
  seeker->JumpAway = true;
  Add(&engine_, "first", 1, 1);
  Add(&engine_, "second", 2, 2);
  EXPECT_EQ(seeker->CheckCollisions(), 2);
  EXPECT_EQ(seeker->Hits, (Names{"first", "second"}));
  EXPECT_EQ(engine_.HitArea, (Rect{0, 0, 10, 10}));
}

TEST_F(Collisions, ChildrenCollideWhereTheyAreOnScreen) {
  THitProbe* holder = Add(&engine_, "holder", 200, 200);
  THitProbe* seeker = Add(holder, "seeker", 10, 10);  // at 210, 210 on screen
  Add(&engine_, "near", 215, 215);
  Add(&engine_, "at-local-position", 12, 12);
  EXPECT_EQ(seeker->CheckCollisions(), 1);
  EXPECT_EQ(seeker->Hits, (Names{"near"}));
}

}  // namespace
}  // namespace velbrix
