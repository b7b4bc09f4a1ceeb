#include "sprites/sprite_handle.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace velbrix {
namespace {

TEST(SpriteHandle, TheSpriteLeavesTheTreeWithItsLastOwner) {
  TSpriteEngine engine;
  {
    SpriteHandle<TSprite> first(new TSprite(&engine));
    EXPECT_EQ(engine.Count(), 1);
    // Passed on, the sprite is freed once, when the new owner goes.
    SpriteHandle<TSprite> second(std::move(first));
    EXPECT_FALSE(first);
    EXPECT_EQ(engine.Count(), 1);
    // Given another sprite, the one it held goes first.
    TSprite* replacement = new TSprite(&engine);
    second.Reset(replacement);
    EXPECT_EQ(engine.Count(), 1);
    EXPECT_EQ(engine.Items(0), replacement);
    // Moved onto a handle that holds a sprite, that sprite goes too.
    SpriteHandle<TSprite> third(new TSprite(&engine));
    third = std::move(second);
    EXPECT_EQ(engine.Count(), 1);
    EXPECT_EQ(third.Get(), replacement);
  }
  EXPECT_EQ(engine.Count(), 0);
  EXPECT_EQ(engine.SpriteTotal, 0);
}

// Asks its handle to let go of another sprite from inside the walk, which the game must never do.
class TEagerOwner : public TSprite {
 public:
  using TSprite::TSprite;
  void OnMove(int32_t) override { Owned.Reset(); }
  SpriteHandle<TSprite> Owned;
};

TEST(SpriteHandle, AResetInsideAWalkFailsAndTheHandleKeepsItsSprite) {
  TSpriteEngine engine;
  auto* owner = new TEagerOwner(&engine);
  TSprite* owned = new TSprite(&engine);
  owner->Owned.Reset(owned);
  try {
    engine.MoveAll(1);
    FAIL() << "the walk went on";
  } catch (const ESpriteWalkError& e) {
    EXPECT_NE(std::string(e.what()).find("sprite_handle_test.cpp"), std::string::npos) << e.what();
  }
  EXPECT_EQ(owner->Owned.Get(), owned);
  EXPECT_EQ(engine.Count(), 2);
  owner->Owned.Reset();
  EXPECT_EQ(engine.Count(), 1);
}

}  // namespace
}  // namespace velbrix
