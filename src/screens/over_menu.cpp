#include "screens/over_menu.h"

#include "car/explosion.h"
#include "screens/menu_button.h"
#include "shell/form.h"

namespace velbrix {

TCaptionSprite* MakeScreenPanel(TMForm& form, const char* image) {
  auto* panel = new TCaptionSprite(form, image);
  panel->X = 31;
  panel->Y = 115;
  panel->SetZ(2);
  return panel;
}

void OpenOverMenu(TMForm& form, int32_t mode, int32_t buttonCount, int32_t first, int32_t last,
                  int32_t selected) {
  GameState& s = form.State;
  s.GameMode = mode;
  s.SkipHighlightSound = 0;
  s.ButtonCount = buttonCount;
  s.FirstButton = first;
  s.LastButton = last;
  s.Selected = selected;
  if (s.MenuCaption != nullptr) s.MenuCaption->Visible = false;
  form.MDXTimer.SetEnabled(true);
}

void FreeScreenButtons(GameState& s, int32_t first, int32_t last) {
  for (int32_t i = first; i <= last; ++i)
    FreeSprite(s.Buttons[static_cast<size_t>(i)]);
}

}  // namespace velbrix
