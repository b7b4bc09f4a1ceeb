#include "media/picture_item.h"

#include <algorithm>
#include <cstdint>

#include "core/pixel_loop.h"
#include "media/blit_rows.h"

namespace velbrix {

namespace {

// How many patterns of `size` pixels with gaps of `skip` fit into `extent` pixels. None when a
// pattern and its gap take no room or the gap eats the whole picture: a damaged file can say so,
// and a negative count on both axes would otherwise multiply into patterns outside the picture.
int32_t PatternsAcross(int32_t extent, int32_t size, int32_t skip) {
  const int64_t step = int64_t{size} + skip;
  if (step <= 0) return 0;
  const int64_t count = (int64_t{extent} + skip) / step;
  return static_cast<int32_t>(std::clamp<int64_t>(count, 0, INT32_MAX));
}

// Whether at least one pattern fits into `extent`: PatternsAcross(...) >= 1, without dividing.
bool OnePatternFits(int32_t extent, int32_t size, int32_t skip) {
  const int64_t step = int64_t{size} + skip;
  return step > 0 && int64_t{extent} + skip >= step;
}

}  // namespace

int32_t TPictureCollectionItem::Columns() const {
  return PatternsAcross(Picture.Width, Width(), SkipWidth);
}

int32_t TPictureCollectionItem::Rows() const {
  return PatternsAcross(Picture.Height, Height(), SkipHeight);
}

Rect TPictureCollectionItem::PatternRect(int32_t index) const {
  const int32_t columns = std::max(Columns(), 1);
  const int32_t x = (index % columns) * (Width() + SkipWidth);
  const int32_t y = (index / columns) * (Height() + SkipHeight);
  return Rect{x, y, x + Width(), y + Height()};
}

bool TPictureCollectionItem::FindPattern(int32_t index, Rect& rect) const {
  if (index < 0) return false;
  if (index == 0) {
    // At the top left, there when one pattern fits each way.
    if (!OnePatternFits(Picture.Width, Width(), SkipWidth) ||
        !OnePatternFits(Picture.Height, Height(), SkipHeight)) {
      return false;
    }
    rect = Rect{0, 0, Width(), Height()};
    return true;
  }
  if (index >= PatternCount()) return false;
  rect = PatternRect(index);
  return true;
}

VELBRIX_PIXEL_LOOP void TPictureCollectionItem::Restore() {
  // A picture whose pixels do not match its size would be read past its end: no surface then.
  if (Picture.Width < 0 || Picture.Height < 0 ||
      Picture.Pixels.size() != static_cast<size_t>(Picture.Width) * Picture.Height) {
    Finalize();
    return;
  }
  surface_.resize(Picture.Pixels.size());
  // Rgb565 of each pixel, written with masks so that many pixels are done at a time.
  const uint32_t* in = Picture.Pixels.data();
  uint16_t* out = surface_.data();
  for (size_t i = 0, n = surface_.size(); i < n; ++i) {
    const uint32_t rgb = in[i];
    out[i] =
        static_cast<uint16_t>(((rgb >> 8) & 0xF800) | ((rgb >> 5) & 0x07E0) | ((rgb >> 3) & 0x1F));
  }
  key_ = Rgb565(TColorToRgb(TransparentColor));
  has_surface_ = true;
}

void TPictureCollectionItem::Finalize() {
  surface_.clear();
  surface_.shrink_to_fit();
  has_surface_ = false;
}

VELBRIX_PIXEL_LOOP void Draw(const TPictureCollectionItem& item, Surface& surface, int32_t x,
                             int32_t y, int32_t pattern) {
  Rect src;
  if (!item.HasSurface() || !item.FindPattern(pattern, src)) return;
  // Clip the destination to the surface and move the source corner with it.
  const int32_t left = std::max(x, 0);
  const int32_t top = std::max(y, 0);
  const int32_t right =
      static_cast<int32_t>(std::min<int64_t>(int64_t{x} + src.Width(), surface.Width()));
  const int32_t bottom =
      static_cast<int32_t>(std::min<int64_t>(int64_t{y} + src.Height(), surface.Height()));
  if (left >= right || top >= bottom) return;
  const int32_t pitch = item.Picture.Width;
  const uint16_t* pixels = item.SurfacePixels().data();
  const uint16_t key = item.ColourKey();
  const int32_t count = right - left;
  for (int32_t row = top; row < bottom; ++row) {
    const uint16_t* in =
        pixels + static_cast<size_t>(src.Top + row - y) * pitch + src.Left + left - x;
    uint16_t* out = surface.Row(row) + left;
    if (item.Transparent) {
      CopyKeyed(in, out, count, key);
    } else {
      std::copy(in, in + count, out);
    }
  }
}

}  // namespace velbrix
