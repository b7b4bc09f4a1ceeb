#pragma once

#include <string>

#include "sprites/background_sprite.h"
#include "sprites/game_services.h"

namespace velbrix {

class TRace;

// The backdrop: the menu picture, or in a race the road, which scrolls with the car. One
// instance lives for the whole run; only its picture changes.
class TScrollBackground : public TBackgroundSprite {
 public:
  TScrollBackground(GameServices& game, const std::string& imageName);

  // The race it lies under, while there is one.
  const TRace* Race = nullptr;

  // In a race the road scrolls down by a quarter of the car's step, wrapping round its height.
  void OnMove(int32_t moveCount) override;
  void OnDraw() override;

 private:
  GameServices& game_;
};

}  // namespace velbrix
