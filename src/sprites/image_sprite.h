#pragma once

#include <cstdint>

#include "media/picture_item.h"
#include "sprites/sprite.h"

namespace velbrix {

// A sprite that shows one picture of an image collection, optionally animated through its
// patterns.
class TImageSprite : public TSprite {
 public:
  explicit TImageSprite(TSprite* parent);

  int32_t CycleLength = 0;  // number of animation patterns
  bool CycleLoops = false;  // wrap round at the end instead of stopping on the last pattern
  double CyclePos = 0;      // current position, in patterns
  double CycleSpeed = 0;    // patterns per unit of move count (per millisecond)
  int32_t CycleFirst = 0;   // pattern shown at position 0
  const TPictureCollectionItem* Image = nullptr;  // may be null: nothing is drawn

  // Takes the picture and its pattern size (0 x 0 without a picture).
  virtual void SetImage(const TPictureCollectionItem* item);
  // The pattern to show now.
  int32_t Pattern() const;

  // Advances the animation.
  void OnMove(int32_t moveCount) override;
  // Draws the current pattern centred on the sprite's rectangle.
  void OnDraw() override;
};

}  // namespace velbrix
