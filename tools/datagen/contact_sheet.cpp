/*
 * Draws a PNG overview of picture items for checking generated art by eye. A first pass lays the
 * items out left to right in rows, which fixes each position and scale and the sheet's total
 * height. A second pass paints the title, then each picture with its key colour shown as a
 * checkerboard, an outline around every pattern and a label giving name, size and pattern count.
 */
#include "datagen/contact_sheet.h"

#include <cairo.h>

#include <algorithm>
#include <cstdio>

namespace velbrix::datagen {

namespace {

constexpr int kSheetWidth = 1600;
constexpr int kMargin = 12;
constexpr int kLabelHeight = 16;

// Copies the picture into a cairo image, key-colour pixels as a checkerboard.
cairo_surface_t* PictureSurface(const TPictureCollectionItem& item) {
  const RgbImage& pic = item.Picture;
  // A picture with zero width or height still gets a 1x1 surface to draw from.
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, std::max(pic.Width, 1),
                                                  std::max(pic.Height, 1));
  // Flushing before writing the raw data, and marking it dirty afterwards, keeps cairo's view of
  // the pixels in step with the direct writes.
  cairo_surface_flush(s);
  unsigned char* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  const uint16_t key = Rgb565(TColorToRgb(item.TransparentColor));
  for (int y = 0; y < pic.Height; ++y) {
    uint32_t* row = reinterpret_cast<uint32_t*>(data + y * stride);
    for (int x = 0; x < pic.Width; ++x) {
      uint32_t p = pic.Pixels[static_cast<size_t>(y) * pic.Width + x];
      // Key pixels are matched the way the 16-bit conversion sees them and shown as grey squares 6
      // pixels wide.
      if (item.Transparent && Rgb565(p) == key) p = ((x / 6 + y / 6) % 2) ? 0x505050 : 0x383838;
      row[x] = p;
    }
  }
  cairo_surface_mark_dirty(s);
  return s;
}

}  // namespace

bool WriteContactSheet(const std::vector<TPictureCollectionItem>& items, const std::string& title,
                       const std::string& path, double zoom) {
  // Lay the items out in rows, large pictures shrunk to fit the sheet's width.
  struct Place {
    int x, y;
    double scale;
  };
  std::vector<Place> places;
  int x = kMargin, y = kMargin + 30, rowHeight = 0;
  for (const auto& item : items) {
    const int w = std::max(item.Picture.Width, 1), h = std::max(item.Picture.Height, 1);
    // The scale is the zoom, capped so the picture fits between the margins; a 3000-pixel-wide
    // picture at zoom 2 gets (1600-24)/3000 = 0.525.
    const double scale = std::min(zoom, (kSheetWidth - 2.0 * kMargin) / w);
    const int sw = static_cast<int>(w * scale), sh = static_cast<int>(h * scale);
    // Cells are at least 150 wide so that a small picture's label has room.
    const int cell = std::max(sw, 150);
    // Because of the scale cap, a picture alone at the start of a row always fits, so this wrap
    // never leaves a row empty.
    if (x + cell > kSheetWidth - kMargin) {
      x = kMargin;
      // Each row leaves space for its tallest picture plus two label heights.
      y += rowHeight + kLabelHeight * 2 + kMargin;
      rowHeight = 0;
    }
    places.push_back({x, y, scale});
    x += cell + kMargin;
    rowHeight = std::max(rowHeight, sh);
  }
  const int height = y + rowHeight + kLabelHeight * 2 + kMargin;
  cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kSheetWidth, height);
  cairo_t* cr = cairo_create(sheet);
  cairo_set_source_rgb(cr, 0.12, 0.12, 0.14);
  cairo_paint(cr);
  cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, 18);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_move_to(cr, kMargin, kMargin + 16);
  cairo_show_text(cr, title.c_str());
  cairo_set_font_size(cr, 11);
  for (size_t i = 0; i < items.size(); ++i) {
    const auto& item = items[i];
    const Place& p = places[i];
    cairo_surface_t* pic = PictureSurface(item);
    cairo_save(cr);
    cairo_translate(cr, p.x, p.y);
    cairo_scale(cr, p.scale, p.scale);
    cairo_set_source_surface(cr, pic, 0, 0);
    // Nearest filtering keeps pixel edges sharp when zoomed.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_paint(cr);
    // The pattern grid.
    cairo_set_source_rgba(cr, 0.2, 0.8, 1.0, 0.6);
    // The line width is divided by the scale so that it comes out one sheet pixel wide.
    cairo_set_line_width(cr, 1.0 / p.scale);
    for (int n = 0; n < item.PatternCount(); ++n) {
      const Rect r = item.PatternRect(n);
      // The half-pixel offset puts the outline on pixel centres, inside the pattern's own pixels.
      cairo_rectangle(cr, r.Left + 0.5, r.Top + 0.5, r.Width() - 1, r.Height() - 1);
    }
    cairo_stroke(cr);
    cairo_restore(cr);
    cairo_surface_destroy(pic);
    char label[256];
    std::snprintf(label, sizeof label, "%s  %dx%d  x%d", item.Name.c_str(), item.Width(),
                  item.Height(), item.PatternCount());
    cairo_set_source_rgb(cr, 0.9, 0.9, 0.6);
    // The label sits just below the picture's scaled bottom edge.
    cairo_move_to(cr, p.x, p.y + item.Picture.Height * p.scale + 13);
    cairo_show_text(cr, label);
  }
  cairo_destroy(cr);
  const bool ok = cairo_surface_write_to_png(sheet, path.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(sheet);
  return ok;
}

}  // namespace velbrix::datagen
