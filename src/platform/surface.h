#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/pixel_loop.h"

namespace velbrix {

// A rectangle with exclusive right and bottom edges, as the sprite engine uses them.
struct Rect {
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Right = 0;
  int32_t Bottom = 0;

  int32_t Width() const { return Right - Left; }
  int32_t Height() const { return Bottom - Top; }
  bool operator==(const Rect&) const = default;
};

// Strict overlap: rectangles that only touch do not overlap.
inline bool Overlaps(const Rect& a, const Rect& b) {
  return a.Left < b.Right && a.Right > b.Left && a.Top < b.Bottom && a.Bottom > b.Top;
}

// 16-bit colour, 5 bits red, 6 green, 5 blue.
inline uint16_t Rgb565(uint8_t r, uint8_t g, uint8_t b) {
  return static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}
inline uint16_t Rgb565(uint32_t rgb) {
  return Rgb565(static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
                static_cast<uint8_t>(rgb));
}
// Back to 0x00RRGGBB, widening each channel so that white stays white.
inline uint32_t Rgb888(uint16_t c) {
  uint32_t r = (c >> 11) & 31, g = (c >> 5) & 63, b = c & 31;
  return ((r << 3 | r >> 2) << 16) | ((g << 2 | g >> 4) << 8) | (b << 3 | b >> 2);
}

// The drawing surface: a plain buffer of 16-bit pixels in memory. Everything the game shows is
// drawn into one of these; the platform only presents it.
class Surface {
 public:
  Surface(int32_t width, int32_t height)
      : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height) {}

  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
  Rect ClientRect() const { return Rect{0, 0, width_, height_}; }

  uint16_t* Pixels() { return pixels_.data(); }
  const uint16_t* Pixels() const { return pixels_.data(); }
  uint16_t* Row(int32_t y) { return pixels_.data() + static_cast<size_t>(y) * width_; }
  const uint16_t* Row(int32_t y) const { return pixels_.data() + static_cast<size_t>(y) * width_; }
  uint16_t At(int32_t x, int32_t y) const { return Row(y)[x]; }

  VELBRIX_PIXEL_LOOP void Fill(uint16_t colour) {
    uint16_t* p = pixels_.data();
    const size_t n = pixels_.size();
    for (size_t i = 0; i < n; ++i)
      p[i] = colour;
  }
  // Fills the part of `r` that lies on the surface.
  void FillRect(Rect r, uint16_t colour);

 private:
  int32_t width_;
  int32_t height_;
  std::vector<uint16_t> pixels_;
};

}  // namespace velbrix
