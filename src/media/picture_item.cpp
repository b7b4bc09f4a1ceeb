#include "media/picture_item.h"

#include <algorithm>

namespace velbrix {

int32_t TPictureCollectionItem::Columns() const {
  const int32_t step = Width() + SkipWidth;
  return step > 0 ? (Picture.Width + SkipWidth) / step : 0;
}

int32_t TPictureCollectionItem::Rows() const {
  const int32_t step = Height() + SkipHeight;
  return step > 0 ? (Picture.Height + SkipHeight) / step : 0;
}

Rect TPictureCollectionItem::PatternRect(int32_t index) const {
  const int32_t columns = std::max(Columns(), 1);
  const int32_t x = (index % columns) * (Width() + SkipWidth);
  const int32_t y = (index / columns) * (Height() + SkipHeight);
  return Rect{x, y, x + Width(), y + Height()};
}

void TPictureCollectionItem::Restore() {
  surface_.resize(Picture.Pixels.size());
  std::transform(Picture.Pixels.begin(), Picture.Pixels.end(), surface_.begin(),
                 [](uint32_t rgb) { return Rgb565(rgb); });
  key_ = Rgb565(TColorToRgb(TransparentColor));
  has_surface_ = true;
}

void TPictureCollectionItem::Finalize() {
  surface_.clear();
  surface_.shrink_to_fit();
  has_surface_ = false;
}

void Draw(const TPictureCollectionItem& item, Surface& surface, int32_t x, int32_t y,
          int32_t pattern) {
  if (!item.HasSurface() || pattern < 0 || pattern >= item.PatternCount()) return;
  const Rect src = item.PatternRect(pattern);
  // Clip the destination to the surface and move the source corner with it.
  const int32_t left = std::max(x, 0);
  const int32_t top = std::max(y, 0);
  const int32_t right = std::min(x + src.Width(), surface.Width());
  const int32_t bottom = std::min(y + src.Height(), surface.Height());
  if (left >= right || top >= bottom) return;
  const int32_t pitch = item.Picture.Width;
  const uint16_t* pixels = item.SurfacePixels().data();
  const uint16_t key = item.ColourKey();
  const int32_t count = right - left;
  for (int32_t row = top; row < bottom; ++row) {
    const uint16_t* in =
        pixels + static_cast<size_t>(src.Top + row - y) * pitch + src.Left + left - x;
    uint16_t* out = surface.Row(row) + left;
    if (!item.Transparent) {
      std::copy(in, in + count, out);
      continue;
    }
    for (int32_t i = 0; i < count; ++i) {
      if (in[i] != key) out[i] = in[i];
    }
  }
}

}  // namespace velbrix
