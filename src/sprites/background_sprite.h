#pragma once

#include <cstdint>
#include <vector>

#include "media/picture_item.h"
#include "sprites/sprite.h"

namespace velbrix {

// One cell of a background's map.
struct TBackgroundCell {
  int32_t Pattern = 0;   // pattern of the background's picture shown in this cell
  bool Collides = true;  // whether the cell counts for collisions
};

// A sprite made of a map of cells that share one picture. The game uses it with a single cell
// and draws it itself (the scrolling road and the menu backdrop).
class TBackgroundSprite : public TSprite {
 public:
  explicit TBackgroundSprite(TSprite* parent);

  const TPictureCollectionItem* Image = nullptr;
  bool FillsScreen = false;  // the sprite covers the whole screen, wherever it is

  int32_t CellsWide() const { return cells_wide_; }
  int32_t CellsHigh() const { return cells_high_; }
  // Gives the map a new size with every cell on pattern 0 and colliding; the same size keeps
  // the map as it is. A size of 0 or less in either direction leaves no cells at all.
  void ResizeCells(int32_t w, int32_t h);
  // The cell in column x, row y (from 0); std::out_of_range outside the map.
  TBackgroundCell& Cell(int32_t x, int32_t y);
  const TBackgroundCell& Cell(int32_t x, int32_t y) const;

  // Takes the picture; the sprite is as large as the whole map of it (0 x 0 without one).
  virtual void SetImage(const TPictureCollectionItem* item);

  Rect SpriteRect() const override;

 private:
  int32_t cells_wide_ = 0;
  int32_t cells_high_ = 0;
  std::vector<TBackgroundCell> cells_;  // row by row
};

}  // namespace velbrix
