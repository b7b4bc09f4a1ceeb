/*
 * Fills the on-surface part of a rectangle with one colour, row by row.
 */
#include "platform/surface.h"

#include <algorithm>

#include "core/pixel_loop.h"

namespace velbrix {

VELBRIX_PIXEL_LOOP void Surface::FillRect(Rect r, uint16_t colour) {
  r.Left = std::max(r.Left, 0);
  r.Top = std::max(r.Top, 0);
  r.Right = std::min(r.Right, width_);
  r.Bottom = std::min(r.Bottom, height_);
  // Empty or off-surface rectangles clip to Top >= Bottom or Left >= Right, writing nothing.
  for (int32_t y = r.Top; y < r.Bottom; ++y) {
    uint16_t* row = Row(y);
    for (int32_t x = r.Left; x < r.Right; ++x)
      row[x] = colour;
  }
}

}  // namespace velbrix
