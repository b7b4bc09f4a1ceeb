// The turned and scaled copy of a picture pattern: the player's car, the rockets and the speed
// needle are drawn with it every frame.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "media/picture_collection.h"

namespace velbrix {

namespace {

// cos(2 pi i / 256), built from the first quarter so that the quarter turns are exactly 0 and 1
// and the table is exactly symmetric.
const std::array<double, 256>& Cosines() {
  static const std::array<double, 256> table = [] {
    std::array<double, 65> quarter{};
    for (int i = 0; i < 64; ++i)
      quarter[i] = std::cos(2.0 * std::numbers::pi * i / 256.0);
    quarter[64] = 0.0;
    std::array<double, 256> t{};
    for (int i = 0; i < 256; ++i) {
      if (i <= 64) {
        t[i] = quarter[i];
      } else if (i <= 128) {
        t[i] = -quarter[128 - i];
      } else if (i <= 192) {
        t[i] = -quarter[i - 128];
      } else {
        t[i] = quarter[256 - i];
      }
    }
    return t;
  }();
  return table;
}

// Narrows the pixel range [lo, hi) of a row to where slope x px + base lies in [0, limit), with a
// pixel to spare on each side; the blit tests every pixel exactly anyway.
void Narrow(double slope, double base, double limit, double& lo, double& hi) {
  if (slope == 0.0) return;
  const double t0 = -base / slope;
  const double t1 = (limit - base) / slope;
  lo = std::max(lo, std::floor(std::min(t0, t1)) - 1.0);
  hi = std::min(hi, std::ceil(std::max(t0, t1)) + 1.0);
}

constexpr double kFixedOne = 65536.0;
// Keeps fixed-point start values far from overflow; such values lie outside the pattern anyway.
int64_t ToFixed(double value) {
  return static_cast<int64_t>(std::floor(std::clamp(value * kFixedOne, -4.0e18, 4.0e18)));
}
// A step along a row, rounded so that it drifts as little as it can.
int64_t StepToFixed(double value) {
  return static_cast<int64_t>(std::nearbyint(std::clamp(value * kFixedOne, -4.0e12, 4.0e12)));
}

}  // namespace

void DrawTurned(const TPictureCollectionItem& item, Surface& surface, int32_t x, int32_t y,
                int32_t width, int32_t height, int32_t pattern, double anchorX, double anchorY,
                int32_t angle) {
  if (!item.HasSurface() || width <= 0 || height <= 0) return;
  if (pattern < 0 || pattern >= item.PatternCount()) return;
  if (!std::isfinite(anchorX) || !std::isfinite(anchorY)) return;
  const Rect src = item.PatternRect(pattern);
  if (src.Width() <= 0 || src.Height() <= 0) return;

  const auto& cosines = Cosines();
  const double c = cosines[static_cast<size_t>(angle & 255)];
  const double s = cosines[static_cast<size_t>((angle + 192) & 255)];  // sin = cos a quarter back

  // The pattern's rectangle relative to its anchor point, and where its corners land.
  const double ax = anchorX * width;
  const double ay = anchorY * height;
  double minX = INFINITY, maxX = -INFINITY, minY = INFINITY, maxY = -INFINITY;
  for (const double lx : {-ax, width - ax}) {
    for (const double ly : {-ay, height - ay}) {
      const double sx = x + c * lx - s * ly;
      const double sy = y + s * lx + c * ly;
      minX = std::min(minX, sx);
      maxX = std::max(maxX, sx);
      minY = std::min(minY, sy);
      maxY = std::max(maxY, sy);
    }
  }
  const double left = std::max(std::floor(minX), 0.0);
  const double right = std::min(std::ceil(maxX), static_cast<double>(surface.Width()));
  const double top = std::max(std::floor(minY), 0.0);
  const double bottom = std::min(std::ceil(maxY), static_cast<double>(surface.Height()));
  if (!(left < right) || !(top < bottom)) return;

  // Each screen pixel centre is mapped back into the pattern: local = turned back by the angle,
  // then scaled to the pattern's own size, in 16.16 fixed point.
  const double scaleX = static_cast<double>(src.Width()) / width;
  const double scaleY = static_cast<double>(src.Height()) / height;
  const int64_t stepU = StepToFixed(c * scaleX);
  const int64_t stepV = StepToFixed(-s * scaleY);
  const uint64_t limitU = static_cast<uint64_t>(src.Width()) << 16;
  const uint64_t limitV = static_cast<uint64_t>(src.Height()) << 16;
  const int32_t pitch = item.Picture.Width;
  const uint16_t* pixels =
      item.SurfacePixels().data() + static_cast<size_t>(src.Top) * pitch + src.Left;
  const bool keyed = item.Transparent;
  const uint16_t key = item.ColourKey();

  for (int32_t row = static_cast<int32_t>(top); row < static_cast<int32_t>(bottom); ++row) {
    // In pattern-local units: u = c * px + baseU and v = -s * px + baseV along this row.
    const double dy = row + 0.5 - y;
    const double dx0 = 0.5 - x;
    const double baseU = c * dx0 + s * dy + ax;
    const double baseV = -s * dx0 + c * dy + ay;
    double lo = left, hi = right;
    Narrow(c, baseU, width, lo, hi);
    Narrow(-s, baseV, height, lo, hi);
    if (!(lo < hi)) continue;
    const int32_t first = static_cast<int32_t>(lo);
    const int32_t last = static_cast<int32_t>(hi);
    int64_t u = ToFixed((c * first + baseU) * scaleX);
    int64_t v = ToFixed((-s * first + baseV) * scaleY);
    uint16_t* out = surface.Row(row);
    for (int32_t px = first; px < last; ++px, u += stepU, v += stepV) {
      if (static_cast<uint64_t>(u) >= limitU || static_cast<uint64_t>(v) >= limitV) continue;
      const uint16_t p =
          pixels[static_cast<size_t>(v >> 16) * pitch + static_cast<size_t>(u >> 16)];
      if (!keyed || p != key) out[px] = p;
    }
  }
}

}  // namespace velbrix
