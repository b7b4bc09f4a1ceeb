/*
 * Shared steps for screens opened over the main menu: OpenOverMenu records the new mode, button
 * count, navigation range and highlighted slot in the shared ScreenState, hides the menu's caption
 * and starts frames running; MakePanel builds the panel sprite the screen owns until FreePanel.
 */
#include "screens/over_menu.h"

#include "screens/main_menu.h"
#include "screens/menu_button.h"
#include "sprites/caption_sprite.h"

namespace velbrix {

void OverMenuScreen::OpenOverMenu(int32_t mode, int32_t buttonCount, int32_t first, int32_t last,
                                  int32_t selected) {
  ScreenState& s = host_.Screens();
  s.GameMode = mode;
  s.SkipHighlightSound = 0;
  s.ButtonCount = buttonCount;
  s.FirstButton = first;
  s.LastButton = last;
  s.Selected = selected;
  host_.MainMenu().HideCaption();
  host_.SetFramesRunning(true);
}

void OverMenuScreen::MakePanel(const char* image) {
  panel_.Reset(host_.NewCaption(image));
  panel_->X = 31;
  panel_->Y = 115;
  panel_->SetZ(2);
}

void OverMenuScreen::KeepLit(int32_t button) {
  // A slot with no button is skipped, so an empty slot is never dereferenced.
  if (TMenuButton* own = host_.Screens().Buttons[static_cast<size_t>(button)]; own != nullptr)
    own->SetActive();
}

void OverMenuScreen::OwnedSprites(std::vector<const TSprite*>& out) const {
  if (panel_) out.push_back(panel_.Get());
}

}  // namespace velbrix
