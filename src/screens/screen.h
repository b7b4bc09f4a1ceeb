#pragma once

#include <cstdint>
#include <vector>

#include "screens/screen_host.h"

namespace velbrix {

class TSprite;

// One screen of the menus: it builds its sprites when it opens and owns them until it closes,
// runs its frames, and answers its buttons.
class Screen {
 public:
  explicit Screen(ScreenHost& host) : host_(host) {}
  virtual ~Screen() = default;
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  // Set-up and tear-down.
  virtual void Open() = 0;
  virtual void Close() = 0;
  virtual void Frame(int32_t lagCount) = 0;
  // The highlighted button activated. False when it was a main-menu button that the screen
  // leaves to the menu: the screen then closes and the menu does what the button does.
  virtual bool Click(bool silent) = 0;
  // A key typed on the screen other than Esc: Enter, Backspace, or, while TakesText, text.
  virtual void KeyPress(uint8_t /*key*/) { host_.ButtonClick(true); }
  // True while the screen takes every character typed.
  virtual bool TakesText() const { return false; }
  // The sprites the screen owns, for the checks that every sprite in the tree has its owner.
  virtual void OwnedSprites(std::vector<const TSprite*>& out) const = 0;

 protected:
  ScreenHost& host_;
};

}  // namespace velbrix
