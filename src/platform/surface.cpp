#include "platform/surface.h"

#include <algorithm>

namespace velbrix {

void Surface::FillRect(Rect r, uint16_t colour) {
  r.Left = std::max(r.Left, 0);
  r.Top = std::max(r.Top, 0);
  r.Right = std::min(r.Right, width_);
  r.Bottom = std::min(r.Bottom, height_);
  for (int32_t y = r.Top; y < r.Bottom; ++y)
    std::fill(Row(y) + r.Left, Row(y) + r.Right, colour);
}

}  // namespace velbrix
