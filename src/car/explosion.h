#pragma once

#include <cstdint>
#include <string>

#include "sprites/game_services.h"
#include "sprites/image_sprite.h"

namespace velbrix {

// A looping animation from the race pictures whose speed follows the frame rate: the car's wreck
// explosion, and the hidden clocks of the engine flames and muzzle flashes.
class TExplosion : public TImageSprite {
 public:
  // Hidden, at (x, y), depth 4, looping through all patterns of `imageName`, standing still
  // until its creator sets CycleRate.
  TExplosion(GameServices& game, const std::string& imageName, double x, double y);

  // Animation speed in percent: at 85 frames per second, CycleRate / 100 patterns a frame.
  int32_t CycleRate = 0;

  void OnMove(int32_t moveCount) override;

 private:
  GameServices& game_;
};

}  // namespace velbrix
