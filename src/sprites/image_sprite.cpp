#include "sprites/image_sprite.h"

#include "core/numeric.h"

namespace velbrix {

TImageSprite::TImageSprite(TSprite* parent) : TSprite(parent) {}

void TImageSprite::SetImage(const TPictureCollectionItem* item) {
  Image = item;
  Width = item != nullptr ? item->Width() : 0;
  Height = item != nullptr ? item->Height() : 0;
}

int32_t TImageSprite::Pattern() const {
  return static_cast<int32_t>(CycleFirst + Round(CyclePos));
}

void TImageSprite::OnMove(int32_t moveCount) {
  CyclePos += CycleSpeed * moveCount;
  if (CycleLoops) {
    if (CycleLength > 0) {
      double r = CyclePos - CycleLength * static_cast<double>(Round(CyclePos / CycleLength));
      if (r < 0) r += CycleLength;
      CyclePos = r;
    } else {
      CyclePos = 0;
    }
  } else {
    // A one-shot animation stops on its last pattern (or its first, running backwards).
    if (CyclePos >= CycleLength) {
      CyclePos = CycleLength - 1;
      CycleSpeed = 0;
    }
    if (CyclePos < 0) {
      CyclePos = 0;
      CycleSpeed = 0;
    }
  }
}

void TImageSprite::OnDraw() {
  if (Image == nullptr || Root == nullptr || Root->DrawSurface == nullptr) return;
  const int64_t pattern = CycleFirst + Round(CyclePos);
  // Past either end of the picture's patterns there is nothing to show (the last half pattern
  // of a looping animation, for one).
  if (pattern < 0 || pattern >= Image->PatternCount()) return;
  const Rect r = SpriteRect();
  const int32_t x = r.Left + (Width - Image->Width()) / 2;
  const int32_t y = r.Top + (Height - Image->Height()) / 2;
  Draw(*Image, *Root->DrawSurface, x, y, static_cast<int32_t>(pattern));
}

}  // namespace velbrix
