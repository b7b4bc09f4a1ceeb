#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/random.h"
#include "screens/dialogs.h"

namespace velbrix {

class TCaptionSprite;
class TMenuButton;

// One entry of the high-score table.
struct THighScore {
  std::string Name;
  int32_t Score = 0;
  int32_t Reserved1 = 0;  // stored and read back; the game only ever sets them to 0
  int32_t Reserved2 = 0;
};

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

// The program-wide game state: one instance, owned by the form, read and written by every
// screen. Nothing of it lives in static storage, so a test can build a fresh game and throw it
// away.
struct GameState {
  // Screen and dialog.
  int32_t GameMode = modes::kStartUp;
  Dialog DialogState = Dialog::None;

  // Timing of the last frame.
  int32_t FrameRate = 0;
  int32_t FrameInterval = 15;
  double SpeedFactor = 1.0;
  int32_t LagCount = 0;

  // Buttons: slots 1..12, the highlighted one and the range that navigation moves in.
  std::array<TMenuButton*, 13> Buttons{};
  int32_t Selected = 0;
  int32_t ButtonCount = 0;
  int32_t FirstButton = 0;
  int32_t LastButton = 0;
  // The button state kept while the exit or clear dialog covers a screen.
  int32_t SavedSelected = 0;
  int32_t SavedButtonCount = 0;
  int32_t SavedFirstButton = 0;
  int32_t SavedLastButton = 0;

  // Main menu.
  TCaptionSprite* MenuCaption = nullptr;
  TCaptionSprite* UpPanel = nullptr;
  TCaptionSprite* DownPanel = nullptr;
  MenuSlideStage MenuSlide = MenuSlideStage::Still;
  MenuEntry MenuEntryArg = MenuEntry::Plain;
  uint8_t SkipHighlightSound = 0;

  // Dialogs.
  // A dialog a sprite asked for while the tree was being walked; opened when the walk is over.
  Dialog RequestedDialog = Dialog::None;
  TCaptionSprite* DialogWindow = nullptr;
  int32_t DialogTimer = 0;
  TCaptionSprite* TextCursor = nullptr;
  int32_t CursorBlink = 0;

  // Mouse and keyboard.
  int32_t MouseX = 0;
  int32_t MouseY = 0;
  uint8_t PausePressed = 0;
  uint8_t EscPressed = 0;
  uint8_t YesPressed = 0;
  uint8_t NoPressed = 0;
  uint8_t PauseHeld = 0;
  uint8_t EscHeld = 0;
  uint8_t YesHeld = 0;
  uint8_t NoHeld = 0;
  uint8_t CtrlDown = 0;
  uint8_t NavReady = 0;
  uint8_t NavAtEnd = 0;
  // 1 once Enter and Shift have both been seen up in the running race since a dialog last
  // opened or Alt+Enter last switched the display; only then do they set off the mega bomb.
  uint8_t BombKeysReady = 0;
  // 1 when neither Left nor Right is held on the options screen: one press, one change.
  uint8_t OptionKeysReady = 0;

  // The game.
  int32_t Score = 0;
  int32_t Lives = 0;
  int32_t SelectedCar = 1;
  std::string PlayerName;

  // The level reached and its clock; the race itself, with its car and its road, is the
  // form's Race.
  int32_t Level = 0;
  int32_t TimeLeft = 0;  // ms

  // High scores: entries 1..10 the table, 11 the place of a new result.
  std::array<THighScore, 12> HighScores{};
  std::string HighScoreCheck;
  // The table as this copy of the game last read or wrote it, to tell the results it gained
  // since from those another copy saved; and whether the player cleared the table and no save
  // has written that yet.
  std::array<THighScore, 12> SavedHighScores{};
  bool HighScoresCleared = false;

  // Options.
  uint8_t FullScreen = 0;
  uint8_t MusicOn = 1;
  uint8_t SoundOn = 1;
  std::string AddText;

  // Screens drawn over the main menu.
  uint8_t TextEditing = 0;
  int32_t HelpPage = 1;
  // --- Records and settings ---
  std::array<TCaptionSprite*, 5> OptionCaptions{};  // 1..4: display, music, sound, text
  TCaptionSprite* ScreenPanel = nullptr;  // the open screen's panel: "OptB", "HSB", "HB", "SgB"
  std::array<TCaptionSprite*, 9> HelpIcons{};  // 1..8: the bonus pictures of help page 2
  TCaptionSprite* HelpLogo = nullptr;          // the game's emblem on help page 5

  // The game-wide random generator.
  RandomGenerator Rng;
  int32_t Random(int32_t n) { return Rng.Random(n); }
};

}  // namespace velbrix
