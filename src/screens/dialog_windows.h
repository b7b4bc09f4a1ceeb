#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/call_site.h"
#include "screens/dialogs.h"
#include "screens/name_letters.h"
#include "screens/screen_host.h"
#include "screens/text_styles.h"
#include "sprites/caption_sprite.h"
#include "sprites/sprite_handle.h"

namespace velbrix {

class TSprite;

// The texts of dialog n, all centred on the middle of the screen: for the level intro the level
// number, for name entry the score and the name typed so far.
std::vector<PlacedText> DialogTexts(Dialog n, int32_t level, int32_t score,
                                    const std::string& playerName);

// The dialog windows: a text over the frozen scene, some with a window frame and Yes/No
// buttons, one with the name entry. Eight belong to the race; the exit and clear dialogs open
// over any screen. One is open at a time, the one in DialogState. The window frame and the name
// entry's cursor are owned here; the Yes and No buttons take their slots among the screen's.
class DialogWindows {
 public:
  explicit DialogWindows(ScreenHost& host) : host_(host) {}
  DialogWindows(const DialogWindows&) = delete;
  DialogWindows& operator=(const DialogWindows&) = delete;

  // Opens dialog n in place of the one that is open. Never inside a walk of the sprite tree.
  void Open(Dialog n, CallSite caller = CallSite::Here());
  // Closes the open dialog; game over goes on to name entry or ends the game.
  void Close(CallSite caller = CallSite::Here());
  // One frame of the open dialog over the frozen scene; its keys and buttons answer it.
  void Frame(int32_t lagCount);

  // Opens dialog n as soon as the walk of the sprite tree that is under way is over (at once
  // when none is), so that no dialog is built or torn down under a walk.
  void Request(Dialog n);
  // Opens the dialog asked for during the walk that has just ended, if any.
  void OpenRequested();

  TCaptionSprite* Window() const { return window_.Get(); }
  TCaptionSprite* Cursor() const { return cursor_.Get(); }
  // The sprites the dialogs own, for the checks that every sprite in the tree has its owner.
  void OwnedSprites(std::vector<const TSprite*>& out) const;
  // Frees the window and the cursor; for the end of the game, before the rest of the tree goes.
  void Clear();

 private:
  // Yes in slot `yesSlot`, No in the slot after it, over the dialog window.
  void CreateYesNoButtons(int32_t yesSlot);
  // The exploding road objects and the big explosion play on under the dialog.
  void FinishExplosions(int32_t lagCount);
  // The arrows and the pad's d-pad and stick that spell the name, as held now.
  uint8_t NameControlsHeld();

  ScreenHost& host_;
  SpriteHandle<TCaptionSprite> window_;
  SpriteHandle<TCaptionSprite> cursor_;
  NameLetterControls letters_;
};

}  // namespace velbrix
