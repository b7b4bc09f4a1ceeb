#include "car/explosion.h"

#include "shell/form.h"

namespace velbrix {

TExplosion::TExplosion(TMForm& form, const std::string& imageName, double x, double y)
    : TImageSprite(&form.MDXSpriteEngine.Engine()), form_(form) {
  SetImage(&FindImage(form.MDXImageList3, imageName));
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
  const GameState& s = form_.State;
  CycleSpeed = 1.0 * s.SpeedFactor * CycleRate * (1.0 / s.FrameInterval) / 100;
}

TCaptionSprite::TCaptionSprite(TMForm& form, const std::string& imageName, bool forceRes3)
    : TImageSprite(&form.MDXSpriteEngine.Engine()), form_(form) {
  TPictureCollection& images =
      form.State.GameMode == modes::kRace || forceRes3 ? form.MDXImageList3 : form.MDXImageList;
  SetImage(&FindImage(images, imageName));
  X = Display::kWidth / 2.0 - Width / 2.0;
  Y = Display::kHeight / 2.0 - Height / 2.0;
  SetZ(3);
  CyclePos = 0;
  CycleLength = Image->PatternCount();
  CycleLoops = false;
  CycleSpeed = 0;
  UseRes3 = 0;
}

void TCaptionSprite::SetImageByName(const std::string& name) {
  SetImage(&FindImage(UseRes3 == 1 ? form_.MDXImageList3 : form_.MDXImageList, name));
}

}  // namespace velbrix
