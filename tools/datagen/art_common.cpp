/*
 * Turns cairo drawings into key-coloured pictures and picture items, and supplies seeded value
 * noise that can tile without a seam. A generator draws on a NewCanvas surface, flattens it with
 * CanvasToPicture and wraps the result with MakeItem. Transparent pixels and the item's
 * TransparentColor both use kKeyRgb. FractalNoise sums ValueNoise octaves, and ValueNoise reads
 * its lattice corners through Corner and Wrap.
 */
#include "datagen/art_common.h"

#include <algorithm>
#include <cmath>

#include "datagen/generated.h"

namespace velbrix::datagen {

cairo_surface_t* NewCanvas(int width, int height) {
  return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
}

RgbImage CanvasToPicture(cairo_surface_t* canvas) {
  cairo_surface_flush(canvas);
  RgbImage out;
  out.Width = cairo_image_surface_get_width(canvas);
  out.Height = cairo_image_surface_get_height(canvas);
  out.Pixels.resize(static_cast<size_t>(out.Width) * out.Height);
  const int stride = cairo_image_surface_get_stride(canvas);
  const unsigned char* data = cairo_image_surface_get_data(canvas);
  const uint16_t key565 = Rgb565(kKeyRgb);
  for (int y = 0; y < out.Height; ++y) {
    const uint32_t* row = reinterpret_cast<const uint32_t*>(data + y * stride);
    for (int x = 0; x < out.Width; ++x) {
      const uint32_t p = row[x];
      // Cairo ARGB32 stores premultiplied colour, so alpha sits in the top byte and each channel
      // is already scaled by it.
      const uint32_t a = p >> 24;
      uint32_t rgb = kKeyRgb;
      if (a >= 128) {
        // Un-premultiplies; a channel of 64 at alpha 128 gives 64*255/128 = 127.
        const uint32_t r = ((p >> 16) & 0xFF) * 255 / a;
        const uint32_t g = ((p >> 8) & 0xFF) * 255 / a;
        const uint32_t b = (p & 0xFF) * 255 / a;
        // Rounding in premultiplied data can push a channel past 255, so each one is clamped.
        rgb = (std::min(r, 255u) << 16) | (std::min(g, 255u) << 8) | std::min(b, 255u);
        // Flipping this green bit always changes the 16-bit value, so a drawn pixel is never read
        // back as transparent.
        if (Rgb565(rgb) == key565) rgb ^= 0x000800;  // one green step off the key
      }
      out.Pixels[static_cast<size_t>(y) * out.Width + x] = rgb;
    }
  }
  return out;
}

TPictureCollectionItem MakeItem(const std::string& name, RgbImage picture, int patternWidth,
                                int patternHeight, bool transparent) {
  TPictureCollectionItem item;
  item.Name = name;
  item.Picture = std::move(picture);
  item.PatternWidth = patternWidth;
  item.PatternHeight = patternHeight;
  item.Transparent = transparent;
  item.TransparentColor = RgbToTColor(kKeyRgb);
  return item;
}

namespace {

// A fixed pseudo-random value in 0..1 for one lattice corner.
double Corner(int x, int y, uint32_t seed) {
  // Mixes the corner and seed into a hash; its low 24 bits divided by 2^24-1 give a value from 0
  // to 1 inclusive.
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
               seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  return (h & 0xFFFFFF) / 16777215.0;
}

int Wrap(int v, int period) {
  // A period of 0 or below leaves the lattice unbounded.
  if (period <= 0) return v;
  const int m = v % period;
  // C++ % keeps the sign of v, so Wrap(-1, 4) gives -1 and is lifted to 3.
  return m < 0 ? m + period : m;
}

}  // namespace

double ValueNoise(double x, double y, uint32_t seed, int periodX, int periodY) {
  const double fx = std::floor(x), fy = std::floor(y);
  const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
  double tx = x - fx, ty = y - fy;
  // Smoothstep weights make the field's slope zero at each lattice line, so no creases show.
  tx = tx * tx * (3 - 2 * tx);
  ty = ty * ty * (3 - 2 * ty);
  const int xa = Wrap(x0, periodX), xb = Wrap(x0 + 1, periodX);
  const int ya = Wrap(y0, periodY), yb = Wrap(y0 + 1, periodY);
  const double top = Corner(xa, ya, seed) + (Corner(xb, ya, seed) - Corner(xa, ya, seed)) * tx;
  const double bottom = Corner(xa, yb, seed) + (Corner(xb, yb, seed) - Corner(xa, yb, seed)) * tx;
  return top + (bottom - top) * ty;
}

double FractalNoise(double x, double y, uint32_t seed, int octaves, int periodX, int periodY) {
  double sum = 0, weight = 1, total = 0;
  for (int i = 0; i < octaves; ++i) {
    // Each octave gets its own seed, so octaves do not line up with each other.
    sum += ValueNoise(x, y, seed + i * 101u, periodX, periodY) * weight;
    total += weight;
    weight *= 0.5;
    // The coordinates double, so the period in lattice units doubles too and the sum still repeats
    // over the original span.
    x *= 2, y *= 2, periodX *= 2, periodY *= 2;
  }
  // Dividing by the weight total keeps 0..1; for three octaves the weights are 1, 0.5 and 0.25,
  // and the total is 1.75.
  return sum / total;
}

}  // namespace velbrix::datagen
