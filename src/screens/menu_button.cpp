/*
 * Builds and drives the menu buttons kept in ScreenState's slots. A TMenuButton holds both of its
 * pictures and switches between them. HighlightButtons applies the highlight to a range of slots,
 * dimming every other button and lighting the selected one, with a click sound on the call that
 * first lights it. FreeButtons releases a range of slots, limited to 1..12.
 */
#include "screens/menu_button.h"

namespace velbrix {

ScreenState::ScreenState() = default;
ScreenState::~ScreenState() = default;

void FreeButtons(ScreenState& s, int32_t first, int32_t last) {
  for (int32_t i = first; i <= last; ++i) {
    // Slots outside 1..kLast are skipped, so a range that reaches past 12 frees slots only up to
    // 12.
    if (i >= 1 && i <= slots::kLast) s.Buttons[static_cast<size_t>(i)].Reset();
  }
}

TMenuButton::TMenuButton(TSprite* parent, TPictureCollection& pictures,
                         const std::string& activeImage, const std::string& inactiveImage,
                         int32_t activePattern, int32_t inactivePattern, double x, double y)
    : TImageSprite(parent),
      ActiveImageName(activeImage),
      InactiveImageName(inactiveImage),
      ActivePattern(activePattern),
      InactivePattern(inactivePattern) {
  // Both pictures are looked up once here and kept, so changing the highlight only swaps which one
  // is shown.
  active_image_ = &FindImage(pictures, activeImage);
  inactive_image_ = &FindImage(pictures, inactiveImage);
  SetImage(inactive_image_);
  // The cycle length comes from the inactive picture; SetActive and SetInactive later change only
  // the picture and the position.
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

void HighlightButtons(ScreenState& s, GameAudio& audio, int32_t first, int32_t last,
                      uint8_t* skipSound) {
  for (int32_t i = first; i <= last; ++i) {
    // The selected slot is skipped here, so its Active flag is still intact for the test below.
    if (i == s.Selected || i < 1 || i >= static_cast<int32_t>(s.Buttons.size())) continue;
    TMenuButton* button = s.Buttons[static_cast<size_t>(i)];
    if (button == nullptr) continue;
    button->SetInactive();
    button->Active = 0;
  }
  if (s.Selected < 1 || s.Selected >= static_cast<int32_t>(s.Buttons.size())) return;
  TMenuButton* button = s.Buttons[static_cast<size_t>(s.Selected)];
  if (button == nullptr) return;
  // Active still at 0 means the highlight has just moved here. For example, moving from slot 2 to
  // slot 3 plays B_Act once, and later calls find Active at 1 and stay silent.
  if (button->Active == 0) {
    // A skip request of 1 is used up by the first such move.
    if (skipSound != nullptr && *skipSound == 1) {
      *skipSound = 0;
    } else {
      audio.PlaySound("B_Act");
    }
  }
  button->SetActive();
  button->Active = 1;
}

}  // namespace velbrix
