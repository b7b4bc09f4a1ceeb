#pragma once

#include <cstdint>
#include <string>

#include "sprites/game_services.h"
#include "sprites/image_sprite.h"

namespace velbrix {

// A still picture, placed in the middle of the screen when made: captions, panels, dialog
// windows, the race instruments. Its owner moves it and picks its pattern.
class TCaptionSprite : public TImageSprite {
 public:
  // The picture comes from the race pictures in a race or when `forceRes3`, else from the menu
  // pictures.
  TCaptionSprite(GameServices& game, const std::string& imageName, bool forceRes3 = false);

  // 1: later pictures come from the race pictures.
  uint8_t UseRes3 = 0;

  // Takes another picture (and its size) by name.
  void SetImageByName(const std::string& name);

 private:
  GameServices& game_;
};

}  // namespace velbrix
