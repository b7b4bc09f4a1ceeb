#include "datagen/art_common.h"

#include <algorithm>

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
      const uint32_t a = p >> 24;
      uint32_t rgb = kKeyRgb;
      if (a >= 128) {
        const uint32_t r = ((p >> 16) & 0xFF) * 255 / a;
        const uint32_t g = ((p >> 8) & 0xFF) * 255 / a;
        const uint32_t b = (p & 0xFF) * 255 / a;
        rgb = (std::min(r, 255u) << 16) | (std::min(g, 255u) << 8) | std::min(b, 255u);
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

}  // namespace velbrix::datagen
