#pragma once

#include <cmath>
#include <cstdint>

namespace velbrix {

// Round to the nearest whole number, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
inline int64_t Round(double value) {
  // The program never changes the rounding mode, so this is to nearest with ties to even.
  return static_cast<int64_t>(std::nearbyint(value));
}

// Cut toward zero (2.7 -> 2, -2.7 -> -2).
inline int64_t Trunc(double value) {
  return static_cast<int64_t>(value);
}

// Integer division that truncates toward zero, as the game's "div" does.
inline int32_t Div(int32_t a, int32_t b) {
  return a / b;
}

}  // namespace velbrix
