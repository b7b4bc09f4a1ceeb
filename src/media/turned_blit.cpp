// The turned and scaled copy of a picture pattern: the player's car, the rockets and the speed
// needle are drawn with it every frame.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "core/pixel_loop.h"
#include "media/blit_rows.h"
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
[[gnu::always_inline]] inline void Narrow(double slope, double base, double limit, double& lo,
                                          double& hi) {
  if (slope == 0.0) return;
  double t0, t1;
  if (slope == 1.0) {
    // Upright or a quarter turn: the same quotients without dividing.
    t0 = -base;
    t1 = limit - base;
  } else if (slope == -1.0) {
    t0 = base;
    t1 = -(limit - base);
  } else {
    t0 = -base / slope;
    t1 = (limit - base) / slope;
  }
  lo = std::max(lo, std::floor(std::min(t0, t1)) - 1.0);
  hi = std::min(hi, std::ceil(std::max(t0, t1)) + 1.0);
}

constexpr double kFixedOne = 65536.0;
constexpr int64_t kFixedStep = 65536;

// The steps k = 0 .. count - 1 for which start + k x step lies in [0, limit), for a step of
// 0 or one whole pixel either way: a single run [from, to), empty when from >= to.
[[gnu::always_inline]] inline void WholeStepRun(int64_t start, int64_t step, int64_t limit,
                                                int32_t count, int32_t& from, int32_t& to) {
  int64_t lo = 0, hi = count;
  if (step == 0) {
    if (start < 0 || start >= limit) hi = 0;
  } else if (step > 0) {
    if (start < 0) lo = std::max(lo, (-start + kFixedStep - 1) >> 16);
    hi = start < limit ? std::min(hi, ((limit - 1 - start) >> 16) + 1) : 0;
  } else {
    if (start >= limit) lo = std::max(lo, (start - limit + kFixedStep) >> 16);
    hi = start >= 0 ? std::min(hi, (start >> 16) + 1) : 0;
  }
  from = static_cast<int32_t>(lo);
  to = static_cast<int32_t>(std::max(lo, hi));
}

bool WholeStep(int64_t step) {
  return step == 0 || step == kFixedStep || step == -kFixedStep;
}

// Keeps fixed-point start values far from overflow; such values lie outside the pattern anyway.
int64_t ToFixed(double value) {
  const double x = std::clamp(value * kFixedOne, -4.0e18, 4.0e18);
  // Rounded down: cut toward zero, then one less for a negative fraction.
  const int64_t t = static_cast<int64_t>(x);
  return static_cast<double>(t) > x ? t - 1 : t;
}
// A step along a row, rounded so that it drifts as little as it can.
int64_t StepToFixed(double value) {
  return static_cast<int64_t>(std::nearbyint(std::clamp(value * kFixedOne, -4.0e12, 4.0e12)));
}

}  // namespace

VELBRIX_PIXEL_LOOP void DrawTurned(const TPictureCollectionItem& item, Surface& surface, int32_t x,
                                   int32_t y, int32_t width, int32_t height, int32_t pattern,
                                   double anchorX, double anchorY, int32_t angle) {
  if (!item.HasSurface() || width <= 0 || height <= 0) return;
  Rect src;
  if (!item.FindPattern(pattern, src)) return;
  if (!std::isfinite(anchorX) || !std::isfinite(anchorY)) return;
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
  const double dx0 = 0.5 - x;
  // In pattern-local units: u = c * px + baseU and v = -s * px + baseV along a row.
  auto rowBases = [&](int32_t row, double& baseU, double& baseV) {
    const double dy = row + 0.5 - y;
    baseU = c * dx0 + s * dy + ax;
    baseV = -s * dx0 + c * dy + ay;
  };
  // Upright (s = 0) or turned by a quarter (c = 0), every row covers the same columns, and the
  // coordinate that moves along the rows stays the same from row to row.
  const bool upright = s == 0.0;
  const bool quarter = c == 0.0;
  const int32_t firstRow = static_cast<int32_t>(top);
  const int32_t endRow = static_cast<int32_t>(bottom);

  if ((upright || quarter) && WholeStep(stepU) && WholeStep(stepV)) {
    // ... and at the pattern's own size (the player's car driving straight, the bullets) the
    // pixels of a row that land inside the pattern form one run, the same on every row.
    double baseU, baseV;
    rowBases(firstRow, baseU, baseV);
    double lo = left, hi = right;
    Narrow(c, baseU, width, lo, hi);
    Narrow(-s, baseV, height, lo, hi);
    if (!(lo < hi)) return;
    const int32_t first = static_cast<int32_t>(lo);
    const int32_t count = static_cast<int32_t>(hi) - first;
    const int64_t sameU = ToFixed((c * first + baseU) * scaleX);
    const int64_t sameV = ToFixed((-s * first + baseV) * scaleY);
    int32_t from, to;
    if (upright) {
      WholeStepRun(sameU, stepU, static_cast<int64_t>(limitU), count, from, to);
    } else {
      WholeStepRun(sameV, stepV, static_cast<int64_t>(limitV), count, from, to);
    }
    if (from >= to) return;
    const ptrdiff_t stride = (stepU >> 16) + (stepV >> 16) * static_cast<ptrdiff_t>(pitch);
    for (int32_t row = firstRow; row < endRow; ++row) {
      rowBases(row, baseU, baseV);
      int64_t u = upright ? sameU : ToFixed((c * first + baseU) * scaleX);
      int64_t v = upright ? ToFixed((-s * first + baseV) * scaleY) : sameV;
      // The other coordinate does not move along the row: the whole run or nothing.
      if (upright ? static_cast<uint64_t>(v) >= limitV : static_cast<uint64_t>(u) >= limitU) {
        continue;
      }
      u += from * stepU;
      v += from * stepV;
      ptrdiff_t at = static_cast<ptrdiff_t>(v >> 16) * pitch + static_cast<ptrdiff_t>(u >> 16);
      uint16_t* out = surface.Row(row) + first + from;
      const int32_t n = to - from;
      if (stride == 1) {
        if (keyed) {
          CopyKeyed(pixels + at, out, n, key);
        } else {
          std::copy(pixels + at, pixels + at + n, out);
        }
        continue;
      }
      for (int32_t k = 0; k < n; ++k, at += stride) {
        const uint16_t p = pixels[at];
        if (!keyed || p != key) out[k] = p;
      }
    }
    return;
  }

  bool haveColumns = false;
  double columnsLo = 0, columnsHi = 0;
  for (int32_t row = firstRow; row < endRow; ++row) {
    double baseU, baseV;
    rowBases(row, baseU, baseV);
    double lo = left, hi = right;
    if (haveColumns) {
      lo = columnsLo;
      hi = columnsHi;
    } else {
      Narrow(c, baseU, width, lo, hi);
      Narrow(-s, baseV, height, lo, hi);
      if (upright || quarter) {
        haveColumns = true;
        columnsLo = lo;
        columnsHi = hi;
      }
    }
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
