/*
 * Keeps a grid of cells stored row by row and makes the sprite as large as that grid times one
 * pattern of its picture. SetImage reads the current grid size, so a resize after it leaves Width
 * and Height stale until the picture is set again.
 */
#include "sprites/background_sprite.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace velbrix {

TBackgroundSprite::TBackgroundSprite(TSprite* parent) : TSprite(parent) {
  CanCollide = false;
}

void TBackgroundSprite::ResizeCells(int32_t w, int32_t h) {
  if (w == cells_wide_ && h == cells_high_) return;
  if (w <= 0 || h <= 0) {
    w = 0;
    h = 0;
  }
  cells_wide_ = w;
  cells_high_ = h;
  // Swapping with a freshly built vector drops the old storage and resets every cell; a 3 x 2 map
  // gets six default cells.
  std::vector<TBackgroundCell>(static_cast<size_t>(w) * static_cast<size_t>(h)).swap(cells_);
}

TBackgroundCell& TBackgroundSprite::Cell(int32_t x, int32_t y) {
  // Goes through the const overload, so the bounds check lives in one place.
  return const_cast<TBackgroundCell&>(std::as_const(*this).Cell(x, y));
}

const TBackgroundCell& TBackgroundSprite::Cell(int32_t x, int32_t y) const {
  if (x < 0 || x >= cells_wide_ || y < 0 || y >= cells_high_) {
    throw std::out_of_range("Cell (" + std::to_string(x) + ", " + std::to_string(y) +
                            ") lies outside the " + std::to_string(cells_wide_) + " x " +
                            std::to_string(cells_high_) + " map");
  }
  // Row-major: cell (1, 2) of a 3-wide map is at 2 * 3 + 1 = 7.
  return cells_[static_cast<size_t>(y) * cells_wide_ + x];
}

void TBackgroundSprite::SetImage(const TPictureCollectionItem* item) {
  Image = item;
  Width = item != nullptr ? item->Width() * cells_wide_ : 0;
  Height = item != nullptr ? item->Height() * cells_high_ : 0;
}

Rect TBackgroundSprite::SpriteRect() const {
  // A screen-filling sprite takes the engine's screen rectangle wherever it sits; with no root it
  // has an empty rectangle.
  if (FillsScreen) return Root != nullptr ? Root->ScreenRect : Rect{};
  if (Image == nullptr) return Rect{};
  return TSprite::SpriteRect();
}

}  // namespace velbrix
