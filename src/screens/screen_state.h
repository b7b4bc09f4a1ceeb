#pragma once

#include <array>
#include <cstdint>

#include "screens/dialogs.h"
#include "sprites/sprite_handle.h"

namespace velbrix {

class TMenuButton;

// How the main menu is entered: as it was, or, after a finished game, with the high-score
// screen opening over it once it has come in.
enum class MenuEntry : int32_t {
  Plain = 0,
  ShowHighScores = 3,
};

// The main menu's entrance: the panels slide in, then the buttons, then it stands still.
enum class MenuSlideStage : int32_t {
  Still = 0,
  Panels = 1,
  Buttons = 3,
};

// Screens, as GameMode holds them.
namespace modes {
inline constexpr int32_t kStartUp = -1;
inline constexpr int32_t kMainMenu = 0;
inline constexpr int32_t kRace = 1;
inline constexpr int32_t kOptions = 2;
inline constexpr int32_t kHighScores = 3;
inline constexpr int32_t kHelp = 4;
inline constexpr int32_t kCarSelection = 8;
}  // namespace modes

// What the screens and dialogs keep between frames and share with the rest of the game: the
// open screen and dialog, the buttons and their highlight, the menu's entrance.
struct ScreenState {
  // Made and destroyed where a button is a complete type (screens/menu_button.cpp). The buttons
  // must be gone before the sprite tree they hang in: the form frees them first.
  ScreenState();
  ~ScreenState();
  ScreenState(const ScreenState&) = delete;
  ScreenState& operator=(const ScreenState&) = delete;

  // Screen and dialog.
  int32_t GameMode = modes::kStartUp;
  Dialog DialogState = Dialog::None;

  // Buttons: slots 1..12, the highlighted one and the range that navigation moves in. Each
  // slot owns its button: emptying the slot frees it.
  std::array<SpriteHandle<TMenuButton>, 13> Buttons;
  int32_t Selected = 0;
  int32_t ButtonCount = 0;
  int32_t FirstButton = 0;
  int32_t LastButton = 0;
  // The button state kept while the exit or clear dialog covers a screen.
  int32_t SavedSelected = 0;
  int32_t SavedButtonCount = 0;
  int32_t SavedFirstButton = 0;
  int32_t SavedLastButton = 0;
  // 1 once the navigation keys have been let go: one press, one step.
  uint8_t NavReady = 0;
  // 1 when the last step found the end of a range that does not wrap.
  uint8_t NavAtEnd = 0;

  // Main menu.
  MenuSlideStage MenuSlide = MenuSlideStage::Still;
  MenuEntry MenuEntryArg = MenuEntry::Plain;
  uint8_t SkipHighlightSound = 0;

  // Dialogs.
  // A dialog a sprite asked for while the tree was being walked; opened when the walk is over.
  Dialog RequestedDialog = Dialog::None;
  int32_t DialogTimer = 0;
  int32_t CursorBlink = 0;

  // Screens drawn over the main menu.
  // 1 when neither Left nor Right is held on the options screen: one press, one change.
  uint8_t OptionKeysReady = 0;
  uint8_t TextEditing = 0;
  int32_t HelpPage = 1;
};

}  // namespace velbrix
