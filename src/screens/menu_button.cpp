#include "screens/menu_button.h"

#include "shell/form.h"

namespace velbrix {

TMenuButton::TMenuButton(TMForm& form, const std::string& activeImage,
                         const std::string& inactiveImage, int32_t activePattern,
                         int32_t inactivePattern, double x, double y)
    : TImageSprite(&form.MDXSpriteEngine.Engine()),
      ActiveImageName(activeImage),
      InactiveImageName(inactiveImage),
      ActivePattern(activePattern),
      InactivePattern(inactivePattern) {
  active_image_ = &FindImage(form.MDXImageList, activeImage);
  inactive_image_ = &FindImage(form.MDXImageList, inactiveImage);
  SetImage(inactive_image_);
  CycleLength = Image->PatternCount();
  CycleLoops = true;
  CycleSpeed = 0;
  CyclePos = inactivePattern;
  X = x;
  Y = y;
  SetZ(4);
  Active = 0;
}

void TMenuButton::SetActive() {
  SetImage(active_image_);
  CyclePos = ActivePattern;
}

void TMenuButton::SetInactive() {
  SetImage(inactive_image_);
  CyclePos = InactivePattern;
}

void TMenuButton::OnMove(int32_t moveCount) {
  TImageSprite::OnMove(moveCount);
}

}  // namespace velbrix
