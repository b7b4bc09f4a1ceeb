#pragma once

// Row loops shared by the blits.

#include <cstdint>

#include "core/pixel_loop.h"

namespace velbrix {

// Copies a row of pixels, leaving out those of the colour key. Every pixel is written (the
// colour-key ones with what was there), so the loop runs many pixels at a time.
VELBRIX_PIXEL_LOOP inline void CopyKeyed(const uint16_t* __restrict in, uint16_t* __restrict out,
                                         int32_t count, uint16_t key) {
  if (count < 16) {
    // Too short for that to pay: one pixel at a time.
    for (int32_t i = 0; i < count; ++i) {
      if (in[i] != key) out[i] = in[i];
    }
    return;
  }
  for (int32_t i = 0; i < count; ++i) {
    const uint16_t p = in[i];
    out[i] = p == key ? out[i] : p;
  }
}

}  // namespace velbrix
