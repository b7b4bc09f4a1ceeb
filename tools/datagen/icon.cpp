/*
 * Draws the desktop icon once for each size in kIconSizes and saves each as a PNG under
 * out/hicolor/NxN/apps. Each size gets a fresh ARGB32 cairo canvas. PaintIcon fills a rounded
 * square with an asphalt gradient and gives it a dark rim. From 24 pixels up it adds two white
 * edge lines. Last it scales the race player car so it is 84% of the icon's height. Any file that
 * cannot be written ends the loop with an exception, so sizes after it are not written.
 */
#include "datagen/icon.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>

#include "datagen/race_parts.h"

namespace velbrix::datagen {

namespace {

// The square spans (x, x) to (x + size, x + size), since x serves as both coordinates. Its corners
// are traced clockwise from the top right.
void RoundedSquare(cairo_t* cr, double x, double size, double radius) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + size - radius, x + radius, radius, -M_PI / 2, 0);
  cairo_arc(cr, x + size - radius, x + size - radius, radius, 0, M_PI / 2);
  cairo_arc(cr, x + radius, x + size - radius, radius, M_PI / 2, M_PI);
  cairo_arc(cr, x + radius, x + radius, radius, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

// The icon at `size` pixels: asphalt with its white edge lines and the centre dashes, and the
// red car driving up it.
void PaintIcon(cairo_t* cr, int size) {
  const double s = size;
  // Insetting by half a pixel puts a one-pixel outline on whole pixels: at 16 px the stroke is 1
  // wide around 0.5, covering pixels 0 to 1.
  RoundedSquare(cr, 0.5, s - 1, s * 0.18);
  cairo_pattern_t* asphalt = cairo_pattern_create_linear(0, 0, 0, s);
  cairo_pattern_add_color_stop_rgb(asphalt, 0, 0.33, 0.34, 0.37);
  cairo_pattern_add_color_stop_rgb(asphalt, 1, 0.17, 0.18, 0.20);
  cairo_set_source(cr, asphalt);
  // Keeps the square's path so the outline below strokes the same shape.
  cairo_fill_preserve(cr);
  // Freeing the pattern here is fine: the context holds its own reference while it stays the
  // source.
  cairo_pattern_destroy(asphalt);
  cairo_set_source_rgb(cr, 0.08, 0.08, 0.09);
  cairo_set_line_width(cr, std::max(1.0, s / 48));
  cairo_stroke(cr);
  // The 16 and 22 pixel icons get no edge lines.
  if (size >= 24) {
    cairo_set_source_rgb(cr, 0.95, 0.95, 0.92);
    const double line = std::max(1.0, s / 40);
    // The right line subtracts its own width so both lines sit equally far in, e.g. at 32 px:
    // width 1, lines at 4.16 and 26.84.
    for (double x : {s * 0.13, s * 0.87 - line})
      cairo_rectangle(cr, x, s * 0.08, line, s * 0.84);
    cairo_fill(cr);
  }
  // The car, facing up, as tall as most of the icon.
  const double scale = s * 0.84 / race::kPlayerCarHeight;
  cairo_save(cr);
  // The car spans 84% of the height from 8% down, matching the edge lines, and is centred across;
  // e.g. at 128 px it is 107.52 px tall.
  cairo_translate(cr, (s - race::kPlayerCarWidth * scale) / 2, s * 0.08);
  cairo_scale(cr, scale, scale);
  race::PaintPlayerCar(cr, 1);
  cairo_restore(cr);
}

}  // namespace

void WriteIcons(const std::filesystem::path& out, const std::string& name) {
  for (const int size : kIconSizes) {
    const std::string side = std::to_string(size);
    const std::filesystem::path folder = out / "hicolor" / (side + "x" + side) / "apps";
    std::filesystem::create_directories(folder);
    // The deleters free the context and then the surface, in reverse order of declaration, also
    // when writing throws.
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> canvas(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size), cairo_surface_destroy);
    std::unique_ptr<cairo_t, decltype(&cairo_destroy)> cr(cairo_create(canvas.get()),
                                                          cairo_destroy);
    PaintIcon(cr.get(), size);
    // Flushes pending drawing into the surface's pixels before they are saved.
    cairo_surface_flush(canvas.get());
    const std::filesystem::path file = folder / (name + ".png");
    if (cairo_surface_write_to_png(canvas.get(), file.c_str()) != CAIRO_STATUS_SUCCESS)
      throw std::runtime_error("cannot write " + file.string());
  }
}

}  // namespace velbrix::datagen
