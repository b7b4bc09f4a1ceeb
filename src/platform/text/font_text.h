#pragma once

// Text in named faces at point sizes, drawn anti-aliased onto the 16-bit surface. Faces are
// found by name on the machine, with stand-ins for the faces the game asks for when they are
// not installed (fontconfig finds them), and drawn with FreeType: hinted outlines, grey
// coverage, no kerning. Needs no display, so the headless runner uses it as well as the game.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace velbrix {

class FontTextRenderer : public TextRenderer {
 public:
  // Starts the font library and makes sure the machine has at least one usable face; throws
  // GameError when it has none.
  FontTextRenderer();
  ~FontTextRenderer() override;
  FontTextRenderer(const FontTextRenderer&) = delete;
  FontTextRenderer& operator=(const FontTextRenderer&) = delete;

  void SetFont(const FontSpec& font) override;
  // The sum of the characters' advances, which is where the next text would start.
  int32_t TextWidth(std::string_view text) override;
  // The height of a line of the current font, whatever the text.
  int32_t TextHeight(std::string_view text) override;
  // Draws with (x, y) the top left corner of the line, in the current font's colour, blended
  // over what is on the surface and clipped to it.
  void DrawText(Surface& surface, int32_t x, int32_t y, std::string_view text) override;

  // The font file that the face of `font` is drawn from, stand-ins included.
  std::string FontFileOf(const FontSpec& font);
  // The characters of `text` that the current font cannot draw, each once: those that neither
  // its face nor the plain face standing in for it has a picture of (spaces and other blank
  // characters are never missing).
  std::string MissingCharacters(std::string_view text);

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace velbrix
