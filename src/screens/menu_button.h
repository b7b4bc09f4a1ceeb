#pragma once

#include <cstdint>
#include <string>

#include "media/audio.h"
#include "media/picture_collection.h"
#include "screens/screen_state.h"
#include "sprites/image_sprite.h"

namespace velbrix {

// The slots of GameState::Buttons, 1..12. The main menu's six buttons stay in their slots under
// the screens drawn over it, which put their own buttons after them; the race's questions use
// the first two slots, the exit and clear questions the last two, over any screen.
namespace slots {
inline constexpr int32_t kNone = 0;  // nothing highlighted
inline constexpr int32_t kLast = 12;

// The main menu, top to bottom.
inline constexpr int32_t kStartGame = 1;
inline constexpr int32_t kOptions = 2;
inline constexpr int32_t kHighScores = 3;
inline constexpr int32_t kHelp = 4;
inline constexpr int32_t kWebSite = 5;
inline constexpr int32_t kExitGame = 6;
inline constexpr int32_t kMainMenuFirst = kStartGame;
inline constexpr int32_t kMainMenuLast = kExitGame;

// The options screen: the four option buttons, top to bottom.
inline constexpr int32_t kFullScreen = 7;
inline constexpr int32_t kMusic = 8;
inline constexpr int32_t kSound = 9;
inline constexpr int32_t kAddText = 10;
inline constexpr int32_t kOptionsFirst = kFullScreen;
inline constexpr int32_t kOptionsLast = kAddText;

// The high-score screen.
inline constexpr int32_t kClearTable = 7;
inline constexpr int32_t kWorldTable = 8;

// The help screen.
inline constexpr int32_t kPreviousPage = 7;
inline constexpr int32_t kNextPage = 8;

// The car selection: one button per car, car n in slot kFirstCar + n - 1.
inline constexpr int32_t kFirstCar = 7;
inline constexpr int32_t kLastCar = 10;

// Yes and No of the race's questions ("Finish race?", "Send the result?").
inline constexpr int32_t kRaceYes = 1;
inline constexpr int32_t kRaceNo = 2;
// Yes and No of the exit and clear questions.
inline constexpr int32_t kQuestionYes = 11;
inline constexpr int32_t kQuestionNo = 12;
}  // namespace slots

// Frees the buttons in slots first..last; slots outside 1..12 are left alone.
void FreeButtons(ScreenState& s, int32_t first, int32_t last);

// A button of the menus and dialogs: one picture while highlighted, another otherwise, both
// from the menu pictures.
class TMenuButton : public TImageSprite {
 public:
  // A child of `parent` showing the inactive picture at (x, y), depth 4, not highlighted. A name
  // missing from `pictures` (the menu pictures) throws GameError.
  TMenuButton(TSprite* parent, TPictureCollection& pictures, const std::string& activeImage,
              const std::string& inactiveImage, int32_t activePattern, int32_t inactivePattern,
              double x, double y);

  std::string ActiveImageName;
  std::string InactiveImageName;
  int32_t ActivePattern = 0;
  int32_t InactivePattern = 0;
  // 1 while the highlight rule shows this button highlighted.
  uint8_t Active = 0;

  // The highlighted and the normal look. Neither touches `Active`.
  void SetActive();
  void SetInactive();

  void OnMove(int32_t moveCount) override;

 private:
  const TPictureCollectionItem* active_image_ = nullptr;
  const TPictureCollectionItem* inactive_image_ = nullptr;
};

// The highlight rule over slots first..last: every other button normal, the highlighted one lit,
// with "B_Act" when the highlight has just come to it (unless `skipSound` asks for silence once).
void HighlightButtons(ScreenState& s, GameAudio& audio, int32_t first, int32_t last,
                      uint8_t* skipSound);

}  // namespace velbrix
