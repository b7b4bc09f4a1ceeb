/*
 * Checks how a background sprite keeps its grid of cells and turns one tile picture and that grid
 * into a size and an on-screen rectangle. The grid is resized with ResizeCells and read through
 * Cell, which throws std::out_of_range outside the grid. SetImage takes the tile size, and
 * FillsScreen pins the rectangle to the screen.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <utility>

#include "media/picture_item.h"
#include "sprites/background_sprite.h"

namespace velbrix {
namespace {

// Makes a w by h picture of one colour; the pixel count is multiplied in size_t.
TPictureCollectionItem Tile(int32_t w, int32_t h) {
  TPictureCollectionItem item;
  item.Picture.Width = w;
  item.Picture.Height = h;
  item.Picture.Pixels.assign(static_cast<size_t>(w) * h, 0x123456);
  return item;
}

TEST(BackgroundSprite, StartsOutOfCollisionsWithNoMap) {
  TSpriteEngine engine;
  TBackgroundSprite bg(&engine);
  EXPECT_FALSE(bg.CanCollide);
  EXPECT_EQ(bg.CellsWide(), 0);
  EXPECT_EQ(bg.CellsHigh(), 0);
  EXPECT_THROW(bg.Cell(0, 0), std::out_of_range);
}

TEST(BackgroundSprite, ResizeCells) {
  TSpriteEngine engine;
  TBackgroundSprite bg(&engine);
  const struct {
    int32_t w, h, wide, high;
  } cases[] = {{3, 2, 3, 2}, {1, 1, 1, 1}, {0, 5, 0, 0}, {4, -1, 0, 0}, {-2, -2, 0, 0}};
  for (const auto& c : cases) {
    bg.ResizeCells(c.w, c.h);
    EXPECT_EQ(bg.CellsWide(), c.wide) << c.w << " x " << c.h;
    EXPECT_EQ(bg.CellsHigh(), c.high) << c.w << " x " << c.h;
  }

  bg.ResizeCells(3, 2);
  EXPECT_EQ(bg.Cell(2, 1).Pattern, 0);
  EXPECT_TRUE(bg.Cell(2, 1).Collides);
  bg.Cell(2, 1) = TBackgroundCell{7, false};
  // The same size keeps the map; a new size starts it afresh.
  bg.ResizeCells(3, 2);
  EXPECT_EQ(bg.Cell(2, 1).Pattern, 7);
  bg.ResizeCells(2, 3);
  EXPECT_EQ(bg.Cell(1, 2).Pattern, 0);
  EXPECT_TRUE(bg.Cell(1, 2).Collides);
  for (auto [x, y] : {std::pair{2, 0}, std::pair{0, 3}, std::pair{-1, 0}, std::pair{0, -1}})
    EXPECT_THROW(bg.Cell(x, y), std::out_of_range) << x << ", " << y;
}

TEST(BackgroundSprite, SizeAndRectangle) {
  TSpriteEngine engine;
  Surface screen(800, 600);
  engine.AttachSurface(&screen);
  const TPictureCollectionItem tile = Tile(30, 20);
  TBackgroundSprite bg(&engine);
  bg.X = 12.5;
  bg.Y = -4;

  // Without a picture there is nothing to show.
  bg.ResizeCells(3, 2);
  EXPECT_EQ(bg.SpriteRect(), Rect{});

  bg.SetImage(&tile);
  // 3 cells of 30 pixels across, 2 cells of 20 down.
  EXPECT_EQ(bg.Width, 90);
  EXPECT_EQ(bg.Height, 40);
  // X 12.5 rounds half to even to 12; right is 12 + 90 = 102, bottom is -4 + 40 = 36.
  EXPECT_EQ(bg.SpriteRect(), (Rect{12, -4, 102, 36}));

  // A background that fills the screen is on screen wherever it stands.
  bg.FillsScreen = true;
  bg.X = 5000;
  EXPECT_EQ(bg.SpriteRect(), (Rect{0, 0, 800, 600}));
  engine.DrawnCount = 0;
  engine.DrawAll();
  // Drawn once although X = 5000 would put it far off screen.
  EXPECT_EQ(engine.DrawnCount, 1);

  bg.SetImage(nullptr);
  EXPECT_EQ(bg.Width, 0);
  EXPECT_EQ(bg.Height, 0);
}

}  // namespace
}  // namespace velbrix
