#pragma once

#include <cstdint>
#include <vector>

#include "core/call_site.h"
#include "screens/screen.h"
#include "sprites/caption_sprite.h"
#include "sprites/sprite_handle.h"

namespace velbrix {

// The main menu: six buttons that slide in from the right between two panels, and the caption
// naming the highlighted one. Its buttons stay under the screens drawn over it.
class MainMenuScreen : public Screen {
 public:
  using Screen::Screen;

  // Shows the menu; `rebuild` builds it anew (its song, its background, its pictures, the
  // entrance), else it comes back as it was. With MenuEntry::ShowHighScores the high-score
  // screen opens over it once it has come in.
  void Enter(bool rebuild, MenuEntry argument, CallSite caller = CallSite::Here());
  // Takes the menu's pictures and buttons away, as a race starts.
  void Remove(CallSite caller = CallSite::Here());
  // What a main-menu button does, from the menu itself or from a screen drawn over it.
  void Action(int32_t button);
  // The caption hides under a screen drawn over the menu.
  void HideCaption();

  void Open() override { Enter(false, MenuEntry::Plain); }
  void Close() override { Remove(); }
  void Frame(int32_t lagCount) override;
  bool Click(bool silent) override;
  void OwnedSprites(std::vector<const TSprite*>& out) const override;

  TCaptionSprite* Caption() const { return caption_.Get(); }
  TCaptionSprite* UpPanel() const { return up_panel_.Get(); }
  TCaptionSprite* DownPanel() const { return down_panel_.Get(); }

 private:
  SpriteHandle<TCaptionSprite> caption_;
  SpriteHandle<TCaptionSprite> up_panel_;
  SpriteHandle<TCaptionSprite> down_panel_;
};

}  // namespace velbrix
