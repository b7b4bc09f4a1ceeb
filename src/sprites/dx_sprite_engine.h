#pragma once

#include <cstdint>

#include "platform/surface.h"
#include "sprites/sprite.h"

namespace velbrix {

// The form's sprite component: owns the root of the sprite tree for its whole life and moves
// and draws the tree once per frame.
class TDXSpriteEngine {
 public:
  TDXSpriteEngine() = default;
  TDXSpriteEngine(const TDXSpriteEngine&) = delete;
  TDXSpriteEngine& operator=(const TDXSpriteEngine&) = delete;

  TSpriteEngine& Engine() { return engine_; }
  const TSpriteEngine& Engine() const { return engine_; }

  // Moves the whole tree; moveCount is the time since the previous frame in milliseconds.
  void Move(int32_t moveCount);
  // Draws the whole tree, or nothing while the display is down.
  void Draw();

  // The display came up with this surface, or went down.
  void DisplayInitialized(Surface* surface);
  void DisplayFinalized();

 private:
  TSpriteEngine engine_;
};

}  // namespace velbrix
