/*
 * Forwards each frame's move and draw to the owned engine and hands it the display surface, or
 * none.
 */
#include "sprites/dx_sprite_engine.h"

namespace velbrix {

void TDXSpriteEngine::Move(int32_t moveCount) {
  engine_.MoveAll(moveCount);
}

void TDXSpriteEngine::Draw() {
  if (engine_.DrawSurface == nullptr) return;
  // The count restarts each frame, so it holds only this frame's drawn sprites.
  engine_.DrawnCount = 0;
  engine_.DrawAll();
}

void TDXSpriteEngine::DisplayInitialized(Surface* surface) {
  engine_.AttachSurface(surface);
}

void TDXSpriteEngine::DisplayFinalized() {
  engine_.AttachSurface(nullptr);
}

}  // namespace velbrix
