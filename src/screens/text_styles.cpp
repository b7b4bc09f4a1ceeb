#include "screens/text_styles.h"

#include <string>

#include "core/errors.h"
#include "core/numeric.h"

namespace velbrix {

namespace {

FontSpec Style(const char* face, int32_t size, bool bold, uint32_t colour) {
  FontSpec font;
  font.Face = face;
  font.PointSize = size;
  font.Bold = bold;
  font.Colour = colour;
  return font;
}

const std::array<FontSpec, kTextStyleCount>& StyleTable() {
  static const std::array<FontSpec, kTextStyleCount> table = {
      Style("Arial", 16, false, 0xFFCF72),           // 1 high-score table rows
      Style("Arial", 10, false, 0x43FF00),           // 2 score
      Style("Arial", 20, true, 0xFFB41B),            // 3 options screen
      Style("Arial", 10, false, 0x43FF00),           // 4 time
      Style("Arial", 10, false, 0x43FF00),           // 5 level
      Style("Arial", 10, false, 0xFFFFFF),           // 6 bonus seconds
      Style("Arial", 30, false, 0x000000),           // 7 finish-race, sending and exit dialogs
      Style("Arial Black", 30, false, 0x0B27D2),     // 8
      Style("Arial", 30, false, 0x000000),           // 9
      Style("Arial", 26, false, 0x000000),           // 10 clear-high-scores dialog
      Style("Times New Roman", 30, true, 0x2D5BF0),  // 11
      Style("Arial", 24, false, 0x000000),           // 12 name entry, send question
      Style("DS Crystal", 30, false, 0xFFF100),      // 13 level intro, pause, time over, game over
      Style("Arial", 8, false, 0x020202),            // 14 ammunition digits
      Style("Arial", 20, false, 0xF7A600),           // 15 help page titles
      Style("Arial", 16, false, 0xF7A600),           // 16 help headings
      Style("Arial", 12, false, 0xF7A600),           // 17 help lines
      Style("Arial", 16, true, 0xF7A600),            // 18 help page title of the game
  };
  return table;
}

}  // namespace

const FontSpec& TextStyleFont(TextStyle style) {
  const int32_t n = TextStyleNumber(style);
  if (n < 1 || n > kTextStyleCount) {
    throw GameError("There is no text style " + std::to_string(n) + " (styles are 1 to " +
                    std::to_string(kTextStyleCount) + ")");
  }
  return StyleTable()[static_cast<size_t>(n - 1)];
}

TextStyles::TextStyles(TextRenderer& renderer) : renderer_(renderer) {}

void TextStyles::SetTextStyle(TextStyle style) {
  const FontSpec& font = TextStyleFont(style);
  renderer_.SetFont(font);
  current_ = style;
}

int32_t TextStyles::TextWidthOf(std::string_view s) {
  return renderer_.TextWidth(s);
}

int32_t TextStyles::TextHeightOf(std::string_view s) {
  return renderer_.TextHeight(s);
}

void TextStyles::DrawText(Surface& surface, std::string_view s, int32_t x, int32_t y, bool centre) {
  // Half the width is taken exactly and the left edge then cut toward zero: 7 pixels centred
  // on 100 start at 96.
  if (centre) x = static_cast<int32_t>(Trunc(x - TextWidthOf(s) / 2.0));
  renderer_.DrawText(surface, x, y, s);
}

void TextStyles::Draw(Surface& surface, const PlacedText& text) {
  SetTextStyle(text.Style);
  DrawText(surface, text.Text, text.X, text.Y, text.Centre);
}

void TextStyles::DrawTextCentred(Surface& surface, std::string_view s, int32_t x, int32_t y,
                                 bool vcentre, bool hcentre) {
  const int32_t dx = hcentre ? -static_cast<int32_t>(Round(TextWidthOf(s) / 2.0)) : 0;
  const int32_t dy = vcentre ? -static_cast<int32_t>(Round(TextHeightOf(s) / 2.0)) : 0;
  renderer_.DrawText(surface, x + dx, y + dy, s);
}

}  // namespace velbrix
