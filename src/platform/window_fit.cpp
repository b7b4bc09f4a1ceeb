/*
 * Places the fixed-size game picture in a window, maps window points back onto it, and caps window
 * sizes to the screens. WindowToPicture inverts the scale and offsets that FitPicture returns, and
 * BoundWindowSize takes its limit from LargestScreen.
 */
#include "platform/window_fit.h"

#include <algorithm>
#include <cmath>

#include "platform/platform.h"

namespace velbrix {

PictureFit FitPicture(int32_t windowWidth, int32_t windowHeight, bool integerScale) {
  const double width = Display::kWidth, height = Display::kHeight;
  PictureFit fit;
  // The smaller ratio lets both sides fit: an 800 x 600 picture in a 1920 x 1080 window gets 1.8,
  // so it is 1440 x 1080 with Left 240.
  fit.Scale = std::min(windowWidth / width, windowHeight / height);
  // Never below 1, so a smaller window is overflowed and Left or Top turn negative.
  if (integerScale) fit.Scale = std::max(1.0, std::floor(fit.Scale));
  fit.Left = (windowWidth - width * fit.Scale) / 2;
  fit.Top = (windowHeight - height * fit.Scale) / 2;
  return fit;
}

void WindowToPicture(const PictureFit& fit, int32_t x, int32_t y, int32_t& pictureX,
                     int32_t& pictureY) {
  // floor rather than truncation, so points left of or above the picture come out negative instead
  // of 0.
  pictureX = static_cast<int32_t>(std::floor((x - fit.Left) / fit.Scale));
  pictureY = static_cast<int32_t>(std::floor((y - fit.Top) / fit.Scale));
}

ScreenArea LargestScreen(std::span<const ScreenArea> screens) {
  ScreenArea largest;
  for (const ScreenArea& s : screens) {
    // The 64-bit products cannot overflow, and the strict test keeps the first of equal screens
    // and never picks one of zero area.
    if (int64_t{s.Width} * s.Height > int64_t{largest.Width} * largest.Height) largest = s;
  }
  return largest;
}

bool BoundWindowSize(int32_t& width, int32_t& height, std::span<const ScreenArea> screens,
                     ScreenArea minimum) {
  const ScreenArea largest = LargestScreen(screens);
  if (largest.Width <= 0 || largest.Height <= 0) return false;
  // The largest a side may be: the screen's, unless that is below the least size.
  const int32_t maxWidth = std::max(largest.Width, minimum.Width);
  const int32_t maxHeight = std::max(largest.Height, minimum.Height);
  const bool cut = width > maxWidth || height > maxHeight;
  width = std::min(width, maxWidth);
  height = std::min(height, maxHeight);
  return cut;
}

}  // namespace velbrix
