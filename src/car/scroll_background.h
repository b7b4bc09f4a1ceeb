#pragma once

#include <string>

#include "sprites/background_sprite.h"

namespace velbrix {

class TMForm;

// The backdrop: the menu picture, or in a race the road, which scrolls with the car. One
// instance lives for the whole run; only its picture changes.
class TScrollBackground : public TBackgroundSprite {
 public:
  TScrollBackground(TMForm& form, const std::string& imageName);

  // In a race the road scrolls down by a quarter of the car's step, wrapping round its height.
  void OnMove(int32_t moveCount) override;
  void OnDraw() override;

 private:
  TMForm& form_;
};

}  // namespace velbrix
