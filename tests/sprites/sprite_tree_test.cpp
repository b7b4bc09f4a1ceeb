#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "probe_sprite.h"
#include "sprites/sprite.h"
#include "sprites/sprite_handle.h"

namespace velbrix {
namespace {

using Log = std::vector<std::string>;

class SpriteTree : public ::testing::Test {
 protected:
  SpriteTree() : screen_(800, 600) { engine_.AttachSurface(&screen_); }

  TProbeSprite* Make(TSprite* parent, const std::string& name, int32_t z = 0) {
    auto* s = new TProbeSprite(parent, name, &log_);
    s->SetZ(z);
    s->Width = 10;
    s->Height = 10;
    return s;
  }
  // Draws the tree and returns the names in drawing order.
  Log DrawOrder() {
    log_.clear();
    engine_.DrawnCount = 0;
    engine_.DrawAll();
    return Take();
  }
  Log MoveOrder() {
    log_.clear();
    engine_.MoveAll(12);
    return Take();
  }
  Log Take() {
    Log out;
    out.swap(log_);
    return out;
  }

  Log log_;  // outlives the sprites, which write into it as they are freed
  Surface screen_;
  TSpriteEngine engine_;
};

TEST_F(SpriteTree, AttachingSetsRootParentListsAndTotal) {
  TProbeSprite* a = Make(&engine_, "a");
  TProbeSprite* b = Make(a, "b");
  TProbeSprite* c = Make(b, "c");
  TProbeSprite* d = Make(&engine_, "d");

  EXPECT_EQ(engine_.Root, nullptr);
  EXPECT_EQ(engine_.Parent, nullptr);
  EXPECT_EQ(a->Root, &engine_);
  EXPECT_EQ(c->Root, &engine_);
  EXPECT_EQ(c->Parent, b);
  EXPECT_TRUE(c->CanCollide && c->CanMove && c->Visible);
  EXPECT_EQ(c->Z(), 0);
  EXPECT_EQ(engine_.SpriteTotal, 4);
  ASSERT_EQ(engine_.Count(), 2);
  EXPECT_EQ(engine_.Items(0), a);
  EXPECT_EQ(engine_.Items(1), d);

  // Freeing a branch frees its children, the last one first, and counts them all off. (Each
  // sprite logs before its own children go.)
  Make(a, "b2");
  EXPECT_EQ(engine_.SpriteTotal, 5);
  log_.clear();
  delete a;
  EXPECT_EQ(Take(), (Log{"free:a", "free:b2", "free:b", "free:c"}));
  EXPECT_EQ(engine_.SpriteTotal, 1);
  ASSERT_EQ(engine_.Count(), 1);
  EXPECT_EQ(engine_.Items(0), d);
}

TEST_F(SpriteTree, FreeingTheLastChildDiscardsTheLists) {
  TProbeSprite* a = Make(&engine_, "a");
  TProbeSprite* b = Make(&engine_, "b");
  delete a;
  EXPECT_EQ(engine_.Count(), 1);
  delete b;
  EXPECT_EQ(engine_.Count(), 0);
  EXPECT_TRUE(engine_.Children().empty());
  EXPECT_TRUE(engine_.ZList().empty());
  EXPECT_EQ(engine_.SpriteTotal, 0);
  EXPECT_EQ(DrawOrder(), Log{});
  EXPECT_EQ(MoveOrder(), Log{});
}

TEST_F(SpriteTree, IndexErrors) {
  // No child list at all: the sprite's own error, naming the index.
  try {
    engine_.Items(3);
    FAIL() << "no error";
  } catch (const ESpriteError& e) {
    EXPECT_STREQ(e.what(), "Index of the list exceeds the range. (3)");
  }
  // A list that exists but is too short: the list's own error.
  Make(&engine_, "a");
  EXPECT_EQ(engine_.Items(0)->Parent, &engine_);
  for (int32_t i : {1, -1}) {
    EXPECT_THROW(engine_.Items(i), std::out_of_range) << i;
    try {
      engine_.Items(i);
    } catch (const ESpriteError&) {
      ADD_FAILURE() << "a list that exists reports its own error, index " << i;
    } catch (const std::out_of_range&) {
    }
  }
}

TEST_F(SpriteTree, EqualZGoesBeneathTheSiblingsAlreadyThere) {
  Make(&engine_, "first", 4);
  Make(&engine_, "second", 4);
  Make(&engine_, "third", 4);
  Make(&engine_, "fourth", 4);
  EXPECT_EQ(DrawOrder(), (Log{"draw:fourth", "draw:third", "draw:second", "draw:first"}));
}

TEST_F(SpriteTree, SetZPlacesTheSpriteBeneathEqualSiblings) {
  Make(&engine_, "low", 1);
  Make(&engine_, "three", 3);
  TProbeSprite* moved = Make(&engine_, "moved", 0);
  Make(&engine_, "top", 5);
  EXPECT_EQ(DrawOrder(), (Log{"draw:moved", "draw:low", "draw:three", "draw:top"}));

  moved->SetZ(3);
  EXPECT_EQ(DrawOrder(), (Log{"draw:low", "draw:moved", "draw:three", "draw:top"}));

  // Setting the same Z again leaves the order alone.
  TProbeSprite* three = static_cast<TProbeSprite*>(engine_.Items(1));
  three->SetZ(3);
  EXPECT_EQ(DrawOrder(), (Log{"draw:low", "draw:moved", "draw:three", "draw:top"}));

  // Moving and drawing orders are independent: moves stay in attaching order.
  EXPECT_EQ(MoveOrder(), (Log{"move:low", "move:three", "move:moved", "move:top"}));
}

TEST_F(SpriteTree, ExtremeDepthsStayInOrder) {
  Make(&engine_, "max", INT32_MAX);
  Make(&engine_, "min", INT32_MIN);
  Make(&engine_, "zero", 0);
  Make(&engine_, "max-1", INT32_MAX - 1);
  EXPECT_EQ(DrawOrder(), (Log{"draw:min", "draw:zero", "draw:max-1", "draw:max"}));
}

TEST_F(SpriteTree, ParentsComeBeforeTheirChildren) {
  TProbeSprite* a = Make(&engine_, "a", 5);
  Make(a, "a1", 2);
  Make(a, "a2", 1);
  TProbeSprite* b = Make(&engine_, "b", 1);
  Make(b, "b1", 9);
  EXPECT_EQ(MoveOrder(), (Log{"move:a", "move:a1", "move:a2", "move:b", "move:b1"}));
  EXPECT_EQ(DrawOrder(), (Log{"draw:b", "draw:b1", "draw:a", "draw:a2", "draw:a1"}));
  EXPECT_EQ(engine_.DrawnCount, 5);
}

TEST_F(SpriteTree, PositionsAddUpTheTree) {
  engine_.X = 0;
  TProbeSprite* a = Make(&engine_, "a");
  a->X = 100.25;
  a->Y = 50;
  TProbeSprite* b = Make(a, "b");
  b->X = 5.5;
  b->Y = -20;
  b->Width = 30;
  b->Height = 40;
  EXPECT_DOUBLE_EQ(b->AbsX(), 105.75);
  EXPECT_DOUBLE_EQ(b->AbsY(), 30);
  EXPECT_EQ(b->SpriteRect(), (Rect{106, 30, 136, 70}));
}

TEST_F(SpriteTree, OnlySpritesOverlappingTheScreenAreDrawn) {
  // The screen is 800 x 600; the sprite is 10 x 10. Edges are rounded half to even and a
  // rectangle that only touches the screen's edge is off screen.
  struct Case {
    double x, y;
    bool drawn;
  } cases[] = {
      {800, 0, false},   {799.5, 0, false}, {798.5, 0, true},     {790.5, 0, true},
      {-10, 0, false},   {-9.5, 0, false},  {-8.5, 0, true},      {0, 600, false},
      {0, 599.5, false}, {0, 598.5, true},  {0, -10, false},      {0, -9.4, true},
      {400, 300, true},  {-10, -10, false}, {799.4, 599.4, true},
  };
  TProbeSprite* s = Make(&engine_, "s");
  for (const Case& c : cases) {
    s->X = c.x;
    s->Y = c.y;
    EXPECT_EQ(DrawOrder().size(), c.drawn ? 1u : 0u) << c.x << ", " << c.y;
    EXPECT_EQ(engine_.DrawnCount, c.drawn ? 1 : 0) << c.x << ", " << c.y;
  }
}

TEST_F(SpriteTree, AnOffScreenParentStillDrawsItsChildren) {
  TProbeSprite* a = Make(&engine_, "a");
  a->X = -50;
  TProbeSprite* b = Make(a, "b");
  b->X = 60;
  EXPECT_EQ(DrawOrder(), (Log{"draw:b"}));
}

TEST_F(SpriteTree, HiddenAndFrozenSubtrees) {
  TProbeSprite* a = Make(&engine_, "a");
  TProbeSprite* a1 = Make(a, "a1");
  Make(a1, "a11");
  Make(&engine_, "b");

  a->Visible = false;
  EXPECT_EQ(DrawOrder(), (Log{"draw:b"}));
  // Hidden sprites still move.
  EXPECT_EQ(MoveOrder(), (Log{"move:a", "move:a1", "move:a11", "move:b"}));

  a->Visible = true;
  a1->Visible = false;
  EXPECT_EQ(DrawOrder(), (Log{"draw:b", "draw:a"}));  // b came later at the same Z

  a->CanMove = false;
  EXPECT_EQ(MoveOrder(), (Log{"move:b"}));
  a->CanMove = true;
  a1->CanMove = false;
  EXPECT_EQ(MoveOrder(), (Log{"move:a", "move:b"}));
}

// Makes a new sibling each time it moves.
class TSpawner : public TSprite {
 public:
  using TSprite::TSprite;
  void OnMove(int32_t) override { new TProbeSprite(Parent, "spawn", Log_); }
  Log* Log_ = nullptr;
};

TEST_F(SpriteTree, SpritesAttachedDuringAWalkWaitForTheNextFrame) {
  auto* spawner = new TSpawner(&engine_);
  spawner->Log_ = &log_;
  engine_.MoveAll(12);
  EXPECT_EQ(engine_.Count(), 2);
  EXPECT_EQ(Take(), Log{});  // the first spawn was not moved in the walk that made it
  engine_.MoveAll(12);
  EXPECT_EQ(engine_.Count(), 3);
  EXPECT_EQ(Take(), Log{"move:spawn"});
  EXPECT_EQ(engine_.SpriteTotal, 3);
}

// Frees another sprite from inside the walk, which the game must never do: through FreeSprite,
// or with a plain delete.
class TRogue : public TSprite {
 public:
  using TSprite::TSprite;
  void OnMove(int32_t) override {
    if (Plain) {
      delete Victim;
      Victim = nullptr;
    } else {
      FreeSprite(Victim);
    }
  }
  TSprite* Victim = nullptr;
  bool Plain = false;
};

TEST_F(SpriteTree, FreeingASpriteDuringAWalkFailsWhereItIsAsked) {
  auto* rogue = new TRogue(&engine_);
  Make(&engine_, "b");
  rogue->Victim = Make(&engine_, "c");
  try {
    engine_.MoveAll(12);
    FAIL() << "the walk went on";
  } catch (const ESpriteWalkError& e) {
    EXPECT_NE(std::string(e.what()).find("sprite_tree_test.cpp"), std::string::npos) << e.what();
  }
  // Nothing was freed, and the walk is over: the same sprite goes now without a fault.
  EXPECT_EQ(engine_.Count(), 3);
  EXPECT_FALSE(engine_.Walking());
  FreeSprite(rogue->Victim);
  EXPECT_EQ(engine_.Count(), 2);

  rogue->Plain = true;
  rogue->Victim = Make(&engine_, "d");
  EXPECT_DEATH(engine_.MoveAll(12), "freed inside a walk");
}

// Resets the handle it is given from inside the walk.
class THandleResetter : public TSprite {
 public:
  using TSprite::TSprite;
  void OnMove(int32_t) override { Handle->Reset(); }
  SpriteHandle<TSprite>* Handle = nullptr;
};

TEST_F(SpriteTree, AHandleFreesItsSpriteWhenResetOrGone) {
  {
    SpriteHandle<TSprite> handle(Make(&engine_, "a"));
    EXPECT_EQ(engine_.Count(), 1);
    handle = Make(&engine_, "b");  // the first one goes
    EXPECT_EQ(engine_.Count(), 1);
    EXPECT_EQ(engine_.Items(0), handle.Get());
    SpriteHandle<TSprite> moved = std::move(handle);
    EXPECT_EQ(handle.Get(), nullptr);
    EXPECT_EQ(engine_.Count(), 1) << "moving the handle frees nothing";
  }
  EXPECT_EQ(engine_.Count(), 0);
  EXPECT_EQ(engine_.SpriteTotal, 0);

  // Inside a walk the handle refuses, and still holds its sprite.
  SpriteHandle<TSprite> held(Make(&engine_, "c"));
  auto* resetter = new THandleResetter(&engine_);
  resetter->Handle = &held;
  EXPECT_THROW(engine_.MoveAll(12), ESpriteWalkError);
  EXPECT_NE(held.Get(), nullptr);
  EXPECT_EQ(engine_.Count(), 2);
  delete resetter;
  held.Reset();
  EXPECT_EQ(engine_.Count(), 0);
}

// Asks for something from inside every walk it takes part in.
class TAsker : public TSprite {
 public:
  using TSprite::TSprite;
  void OnMove(int32_t) override { Ask("move"); }
  void OnDraw() override { Ask("draw"); }
  void Ask(const char* what) {
    asked.push_back(std::string(what) + (Root->Walking() ? " in a walk" : " outside"));
  }
  std::vector<std::string> asked;
};

TEST_F(SpriteTree, WhatIsAskedInAWalkIsCarriedOutOnceTheOutermostWalkIsOver) {
  auto* asker = new TAsker(&engine_);
  asker->Width = asker->Height = 10;
  auto* other = Make(&engine_, "b");
  // A sprite that checks its collisions from its move, as the road objects do.
  struct TSeeker : TSprite {
    using TSprite::TSprite;
    void OnMove(int32_t) override { CheckCollisions(); }
  };
  auto* seeker = new TSeeker(&engine_);
  seeker->Width = seeker->Height = 10;
  (void)other;
  Log carriedOut;
  engine_.AfterWalk = [&] {
    carriedOut.push_back(std::to_string(asker->asked.size()) + " asked, walking " +
                         (engine_.Walking() ? "yes" : "no"));
  };
  engine_.MoveAll(12);
  engine_.DrawAll();
  // One move walk (with a collision check inside it) and one draw walk: two hand-overs.
  EXPECT_EQ(carriedOut, (Log{"1 asked, walking no", "2 asked, walking no"}));
  EXPECT_EQ(asker->asked, (std::vector<std::string>{"move in a walk", "draw in a walk"}));
  // A check made outside any walk is a walk of its own.
  carriedOut.clear();
  seeker->CheckCollisions();
  EXPECT_EQ(carriedOut.size(), 1u);
}

TEST(SpriteEngine, AttachSurfaceTakesTheScreenSize) {
  TSpriteEngine engine;
  Surface surface(320, 200);
  engine.AttachSurface(&surface);
  EXPECT_EQ(engine.DrawSurface, &surface);
  EXPECT_EQ(engine.ScreenRect, (Rect{0, 0, 320, 200}));
  EXPECT_EQ(engine.Width, 320);
  EXPECT_EQ(engine.Height, 200);
  // Taking the surface away keeps the last screen size.
  engine.AttachSurface(nullptr);
  EXPECT_EQ(engine.DrawSurface, nullptr);
  EXPECT_EQ(engine.ScreenRect, (Rect{0, 0, 320, 200}));
}

TEST(SpriteEngine, FreeingTheEngineFreesTheTree) {
  Log log;
  {
    TSpriteEngine engine;
    auto* a = new TProbeSprite(&engine, "a", &log);
    new TProbeSprite(a, "a1", &log);
    new TProbeSprite(&engine, "b", &log);
    EXPECT_EQ(engine.SpriteTotal, 3);
  }
  EXPECT_EQ(log, (Log{"free:b", "free:a", "free:a1"}));
}

TEST(Sprite, ASpriteWithoutParentStandsAlone) {
  TSprite lone(nullptr);
  auto* child = new TSprite(&lone);
  EXPECT_EQ(child->Root, nullptr);
  EXPECT_EQ(lone.Count(), 1);
  // Without an engine there is nothing to draw on or collide with.
  EXPECT_EQ(child->CheckCollisions(), 0);
  lone.DrawAll();
  lone.MoveAll(1);
}

}  // namespace
}  // namespace velbrix
