#pragma once

// The eighteen text styles of the game's screens and instruments, and the text operations that
// draw in them.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/platform.h"
#include "platform/surface.h"

namespace velbrix {

inline constexpr int32_t kTextStyleCount = 18;

// The text styles, by what they draw. The numbers are the game's own, 1..18.
enum class TextStyle : int32_t {
  None = 0,           // no style selected yet
  HighScoreRows = 1,  // the high-score table
  Score = 2,
  Options = 3,  // the options screen's text field
  Time = 4,
  Level = 5,
  BonusSeconds = 6,  // the seconds left of the engine and shield bonuses
  Question = 7,      // "Finish race?", "Sending...", "Exit the game?"
  SpareBlue = 8,     // styles 8, 9 and 11 are in the table but drawn by no screen
  SpareBlack = 9,
  ClearQuestion = 10,  // "Do you want to clear the High Score Table?"
  SpareSerif = 11,
  NameEntry = 12,     // name entry and the send question
  Announcement = 13,  // level intro, pause, time over, game over
  AmmoDigits = 14,
  HelpTitle = 15,  // the help pages' titles
  HelpHeading = 16,
  HelpLine = 17,
  HelpGameTitle = 18,  // the game's name on the last help page
};

// The style's number, for messages.
constexpr int32_t TextStyleNumber(TextStyle style) {
  return static_cast<int32_t>(style);
}

// Face, size in points, bold and colour (0x00RRGGBB) of a text style; throws GameError for a
// number outside 1..18.
const FontSpec& TextStyleFont(TextStyle style);

// A text a screen draws: in which style, where (x, y the top left corner, or with `Centre` the
// top middle) and what.
struct PlacedText {
  TextStyle Style = TextStyle::None;
  std::string Text;
  int32_t X = 0;
  int32_t Y = 0;
  bool Centre = false;
};

class TextStyles {
 public:
  explicit TextStyles(TextRenderer& renderer);

  // Selects a style for the text operations that follow. A number outside 1..18 throws
  // GameError and leaves the current style as it was.
  void SetTextStyle(TextStyle style);
  int32_t TextWidthOf(std::string_view s);
  int32_t TextHeightOf(std::string_view s);
  // y is the top of the text; with `centre` the text starts at x less half its width, cut
  // toward zero, otherwise at x.
  void DrawText(Surface& surface, std::string_view s, int32_t x, int32_t y, bool centre);
  // Centres on x and/or on y by half the width and height, rounded with halves to even.
  void DrawTextCentred(Surface& surface, std::string_view s, int32_t x, int32_t y, bool vcentre,
                       bool hcentre);
  // Selects the text's style and draws it.
  void Draw(Surface& surface, const PlacedText& text);
  // The style selected last; None before the first.
  TextStyle CurrentStyle() const { return current_; }

 private:
  TextRenderer& renderer_;
  TextStyle current_ = TextStyle::None;
};

}  // namespace velbrix
