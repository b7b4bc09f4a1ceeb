#include "car/explosion.h"

namespace velbrix {

TExplosion::TExplosion(GameServices& game, const std::string& imageName, double x, double y)
    : TImageSprite(&game.SpriteTree()), game_(game) {
  SetImage(&FindImage(game.RacePictures(), imageName));
  X = x;
  Y = y;
  SetZ(4);
  Visible = false;
  CyclePos = 0;
  CycleLength = Image->PatternCount();
  CycleLoops = true;
  CycleSpeed = 0;
}

void TExplosion::OnMove(int32_t moveCount) {
  TImageSprite::OnMove(moveCount);
  // Back to the start before the last half pattern, so that no blank frame shows.
  if (CyclePos >= CycleLength - 0.5) CyclePos = 0;
  CycleSpeed = 1.0 * game_.SpeedFactor() * CycleRate * (1.0 / game_.FrameInterval()) / 100;
}

}  // namespace velbrix
