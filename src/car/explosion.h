#pragma once

#include <cstdint>
#include <string>

#include "sprites/image_sprite.h"

namespace velbrix {

class TMForm;

// A looping animation from the race pictures whose speed follows the frame rate: the car's wreck
// explosion, and the hidden clocks of the engine flames and muzzle flashes.
class TExplosion : public TImageSprite {
 public:
  // Hidden, at (x, y), depth 4, looping through all patterns of `imageName`, standing still
  // until its creator sets CycleRate.
  TExplosion(TMForm& form, const std::string& imageName, double x, double y);

  // Animation speed in percent: at 85 frames per second, CycleRate / 100 patterns a frame.
  int32_t CycleRate = 0;

  void OnMove(int32_t moveCount) override;

 private:
  TMForm& form_;
};

// A still picture, placed in the middle of the screen when made: captions, panels, dialog
// windows, the race instruments. Its owner moves it and picks its pattern.
class TCaptionSprite : public TImageSprite {
 public:
  // The picture comes from the race pictures in a race or when `forceRes3`, else from the menu
  // pictures.
  TCaptionSprite(TMForm& form, const std::string& imageName, bool forceRes3 = false);

  // 1: later pictures come from the race pictures.
  uint8_t UseRes3 = 0;

  // Takes another picture (and its size) by name.
  void SetImageByName(const std::string& name);

 private:
  TMForm& form_;
};

}  // namespace velbrix
