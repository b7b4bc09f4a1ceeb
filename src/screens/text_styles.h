#pragma once

// The eighteen text styles of the game's screens and instruments, and the text operations that
// draw in them.

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/platform.h"
#include "platform/surface.h"

namespace velbrix {

inline constexpr int32_t kTextStyleCount = 18;

// Face, size in points, bold and colour (0x00RRGGBB) of text style `n`, 1..18; throws GameError
// for any other number.
const FontSpec& TextStyleFont(int32_t n);

class TextStyles {
 public:
  explicit TextStyles(TextRenderer& renderer);

  // Selects style n, 1..18, for the text operations that follow. Any other number throws
  // GameError and leaves the current style as it was.
  void SetTextStyle(int32_t n);
  int32_t TextWidthOf(std::string_view s);
  int32_t TextHeightOf(std::string_view s);
  // y is the top of the text; with `centre` the text starts at x less half its width, cut
  // toward zero, otherwise at x.
  void DrawText(Surface& surface, std::string_view s, int32_t x, int32_t y, bool centre);
  // Centres on x and/or on y by half the width and height, rounded with halves to even.
  void DrawTextCentred(Surface& surface, std::string_view s, int32_t x, int32_t y, bool vcentre,
                       bool hcentre);
  // The style selected last; 0 before the first.
  int32_t CurrentStyle() const { return current_; }

 private:
  TextRenderer& renderer_;
  int32_t current_ = 0;
};

}  // namespace velbrix
