#pragma once

#include <cstdint>
#include <span>

namespace velbrix {

// Where the 800 x 600 picture lies in a window of another size: as large as fits with its 4:3
// shape, in whole multiples when `integerScale` (never below 1), centred with black bars on the
// two sides or above and below.
struct PictureFit {
  double Scale = 1.0;
  double Left = 0.0;  // the picture's left edge in the window, in window pixels
  double Top = 0.0;
};
PictureFit FitPicture(int32_t windowWidth, int32_t windowHeight, bool integerScale);

// The point of the picture under window pixel (x, y); outside the picture over the bars.
void WindowToPicture(const PictureFit& fit, int32_t x, int32_t y, int32_t& pictureX,
                     int32_t& pictureY);

// A screen's usable area (less the panels and docks), or a window's size, in pixels.
struct ScreenArea {
  int32_t Width = 0;
  int32_t Height = 0;
};

// The largest of `screens` by its area; none (0 x 0) when there are none.
ScreenArea LargestScreen(std::span<const ScreenArea> screens);

// Cuts a window's size down to what fits the largest of `screens`, and never below `minimum`.
// True when it was cut; with no screen known, the size is left as it is.
bool BoundWindowSize(int32_t& width, int32_t& height, std::span<const ScreenArea> screens,
                     ScreenArea minimum);

}  // namespace velbrix
