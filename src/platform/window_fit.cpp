#include "platform/window_fit.h"

#include <algorithm>
#include <cmath>

#include "platform/platform.h"

namespace velbrix {

PictureFit FitPicture(int32_t windowWidth, int32_t windowHeight, bool integerScale) {
  const double width = Display::kWidth, height = Display::kHeight;
  PictureFit fit;
  fit.Scale = std::min(windowWidth / width, windowHeight / height);
  if (integerScale) fit.Scale = std::max(1.0, std::floor(fit.Scale));
  fit.Left = (windowWidth - width * fit.Scale) / 2;
  fit.Top = (windowHeight - height * fit.Scale) / 2;
  return fit;
}

void WindowToPicture(const PictureFit& fit, int32_t x, int32_t y, int32_t& pictureX,
                     int32_t& pictureY) {
  pictureX = static_cast<int32_t>(std::floor((x - fit.Left) / fit.Scale));
  pictureY = static_cast<int32_t>(std::floor((y - fit.Top) / fit.Scale));
}

}  // namespace velbrix
