#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/png_io.h"
#include "platform/surface.h"

namespace velbrix {

// A colour as the collection files store it: 0x00BBGGRR.
using TColor = int32_t;
inline uint32_t TColorToRgb(TColor c) {
  uint32_t v = static_cast<uint32_t>(c);
  return ((v & 0xFF) << 16) | (v & 0xFF00) | ((v >> 16) & 0xFF);
}
inline TColor RgbToTColor(uint32_t rgb) {
  return static_cast<TColor>(TColorToRgb(static_cast<TColor>(rgb)));
}

// One picture of an image collection, cut into equal patterns (animation frames).
class TPictureCollectionItem {
 public:
  // Stored fields, in file order.
  std::string Name;
  int32_t PatternHeight = 0;  // 0 = the picture's height
  int32_t PatternWidth = 0;   // 0 = the picture's width
  RgbImage Picture;
  int32_t SkipHeight = 0;  // gap between two rows of patterns
  int32_t SkipWidth = 0;   // gap between two patterns of a row
  bool SystemMemory = false;
  bool Transparent = true;
  TColor TransparentColor = 0;

  // Pattern width and height (W and H).
  int32_t Width() const { return PatternWidth > 0 ? PatternWidth : Picture.Width; }
  int32_t Height() const { return PatternHeight > 0 ? PatternHeight : Picture.Height; }
  int32_t Columns() const;
  int32_t Rows() const;
  int32_t PatternCount() const { return Columns() * Rows(); }
  // Where pattern `index` lies in the picture (no check of the index).
  Rect PatternRect(int32_t index) const;
  // Where pattern `index` lies in the picture; false when there is no such pattern. Quicker
  // than PatternCount and PatternRect for pattern 0, which most pictures only have.
  bool FindPattern(int32_t index, Rect& rect) const;

  // The drawing surface made from the picture when the display comes up, and released when it
  // goes down; the stored fields stay.
  void Restore();
  void Finalize();
  bool HasSurface() const { return has_surface_; }
  const std::vector<uint16_t>& SurfacePixels() const { return surface_; }
  uint16_t ColourKey() const { return key_; }

 private:
  std::vector<uint16_t> surface_;
  uint16_t key_ = 0;
  bool has_surface_ = false;
};

// Copies pattern `pattern` of `item` with its top-left corner at (x, y), clipped to the surface,
// leaving out colour-key pixels when the item is transparent. An index out of range, or an item
// whose surface does not exist yet, draws nothing.
void Draw(const TPictureCollectionItem& item, Surface& surface, int32_t x, int32_t y,
          int32_t pattern);

}  // namespace velbrix
