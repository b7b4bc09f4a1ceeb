#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

#include "screens/screen.h"

namespace velbrix {

class MainMenuScreen;

// One screen of the table: the mode that names it in GameMode, the screen itself (its set-up,
// tear-down, frame and button handler), and the main-menu button that belongs to it, which Esc
// picks to close it (slots::kNone: Esc does nothing there).
struct ScreenRow {
  int32_t Mode;
  std::unique_ptr<velbrix::Screen> Screen;
  int32_t OwnButton;
};

// Every screen of the menus, one row each. The race is the form's own.
class ScreenTable {
 public:
  explicit ScreenTable(ScreenHost& host);

  // The row of `mode`; null for a mode without a screen here (start-up, the race).
  ScreenRow* Find(int32_t mode);
  // The screen of `mode`, which must have a row.
  Screen& At(int32_t mode);
  // The first screen of type T.
  template <typename T>
  T& Get() {
    for (ScreenRow& row : rows_) {
      if (auto* screen = dynamic_cast<T*>(row.Screen.get()); screen != nullptr) return *screen;
    }
    throw std::logic_error("no such screen in the table");
  }
  MainMenuScreen& MainMenu();

  // Every sprite the screens own.
  void OwnedSprites(std::vector<const TSprite*>& out) const;
  // Takes the screens away with the sprites they own; for the end of the game, before the rest
  // of the tree goes.
  void Clear() { rows_.clear(); }

 private:
  std::vector<ScreenRow> rows_;
};

}  // namespace velbrix
