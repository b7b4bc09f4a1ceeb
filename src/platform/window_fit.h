#pragma once

#include <cstdint>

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

}  // namespace velbrix
