#pragma once

#include <cstdint>
#include <vector>

#include "screens/screen.h"
#include "sprites/caption_sprite.h"
#include "sprites/sprite_handle.h"

namespace velbrix {

// A screen drawn over the main menu: its panel behind its own buttons, which take the slots
// after the menu's; the menu's button that opened it stays lit, and picking it again (or Esc)
// closes it.
class OverMenuScreen : public Screen {
 public:
  TCaptionSprite* Panel() const { return panel_.Get(); }
  void OwnedSprites(std::vector<const TSprite*>& out) const override;

 protected:
  using Screen::Screen;

  // Hides the menu's caption and lets the frames run for the screen being opened.
  void OpenOverMenu(int32_t mode, int32_t buttonCount, int32_t first, int32_t last,
                    int32_t selected);
  // The panel ("OptB", "HSB", "HB", "SgB"), behind everything else on the screen.
  void MakePanel(const char* image);
  void FreePanel() { panel_.Reset(); }
  // Keeps the menu's button in slot `button` lit.
  void KeepLit(int32_t button);

 private:
  SpriteHandle<TCaptionSprite> panel_;
};

}  // namespace velbrix
