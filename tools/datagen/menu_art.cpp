/*
 * Holds the cairo drawing helpers used to build menu pictures. Colours are passed as 0xRRGGBB and
 * converted per channel by Channel. Paths, panels, buttons, lettering, the top-down car and icons
 * all draw onto the caller's context. Many helpers change the context's source or path and leave
 * it that way, so callers set their own source again afterwards. Begin opens a canvas with good
 * antialiasing. Finish turns the canvas into a collection item and frees it. The context from
 * Begin stays the caller's to destroy.
 */
#include "datagen/menu_art.h"

#include <algorithm>
#include <cmath>

#include "datagen/art_common.h"

namespace velbrix::datagen::menu {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Takes the byte at `shift` (16 red, 8 green, 0 blue) as 0..1; e.g. 0xFF8A00 at shift 8 gives 0x8A
// / 255 = 0.541.
double Channel(uint32_t rgb, int shift) {
  return ((rgb >> shift) & 0xFF) / 255.0;
}

}  // namespace

void SetRgb(cairo_t* cr, uint32_t rgb, double alpha) {
  cairo_set_source_rgba(cr, Channel(rgb, 16), Channel(rgb, 8), Channel(rgb, 0), alpha);
}

void SetGradient(cairo_t* cr, double x0, double y0, double x1, double y1,
                 std::initializer_list<Stop> stops) {
  // The pattern is freed right after it is set: the context keeps its own reference, so the
  // gradient stays the source until replaced.
  cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
  for (const Stop& s : stops) {
    cairo_pattern_add_color_stop_rgb(p, s.Offset, Channel(s.Rgb, 16), Channel(s.Rgb, 8),
                                     Channel(s.Rgb, 0));
  }
  cairo_set_source(cr, p);
  cairo_pattern_destroy(p);
}

// Blends each channel linearly, rounds it, clamps it to 0..255 and leaves the top byte zero. E.g.
// Mix(0xFF8A00, 0, 0.55) gives red 114.75 rounded to 115 and green 62.1 rounded to 62, i.e.
// 0x733E00.
uint32_t Mix(uint32_t a, uint32_t b, double t) {
  uint32_t out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const double v = Channel(a, shift) * (1 - t) + Channel(b, shift) * t;
    out |= static_cast<uint32_t>(std::clamp(std::lround(v * 255), 0L, 255L)) << shift;
  }
  return out;
}

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  // Clamping the radius to half the shorter side turns a large r into round ends rather than
  // crossed arcs; the new sub-path keeps it from joining any earlier current point.
  r = std::min({r, w / 2, h / 2});
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
  cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
  cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
  cairo_close_path(cr);
}

void SlantedRect(cairo_t* cr, double x, double y, double w, double h, double slant) {
  // A parallelogram: the top runs from x + slant to x + w and the bottom from x to x + w - slant,
  // so each row is w - slant wide.
  cairo_new_sub_path(cr);
  cairo_move_to(cr, x + slant, y);
  cairo_line_to(cr, x + w, y);
  cairo_line_to(cr, x + w - slant, y + h);
  cairo_line_to(cr, x, y + h);
  cairo_close_path(cr);
}

void ChamferRect(cairo_t* cr, double x, double y, double w, double h, double cut) {
  // A cut below zero becomes 0 and draws a plain rectangle. MetalPanel's cut - 1.5 can be
  // negative, for example.
  cut = std::max(0.0, std::min({cut, w / 2, h / 2}));
  cairo_new_sub_path(cr);
  cairo_move_to(cr, x + cut, y);
  cairo_line_to(cr, x + w - cut, y);
  cairo_line_to(cr, x + w, y + cut);
  cairo_line_to(cr, x + w, y + h - cut);
  cairo_line_to(cr, x + w - cut, y + h);
  cairo_line_to(cr, x + cut, y + h);
  cairo_line_to(cr, x, y + h - cut);
  cairo_line_to(cr, x, y + cut);
  cairo_close_path(cr);
}

void MetalPanel(cairo_t* cr, double x, double y, double w, double h, double rim, double cut) {
  // Outline.
  ChamferRect(cr, x, y, w, h, cut);
  // Layers go back to front, each fill covering the one before: ink outline, steel rim one pixel
  // in, highlight stroke, then the interior.
  SetRgb(cr, kInk);
  cairo_fill(cr);
  // Bevelled steel rim: light from the top left.
  ChamferRect(cr, x + 1, y + 1, w - 2, h - 2, cut - 0.5);
  // The gradient runs from the top left to a quarter across at the bottom, so the bright stops
  // fall on the top and left edges.
  SetGradient(cr, x, y, x + w * 0.25, y + h,
              {{0, 0xE4ECF4}, {0.18, 0x8D9AAB}, {0.5, 0x4F5B6B}, {0.82, 0x2E3744}, {1, 0x5E6A7A}});
  cairo_fill(cr);
  // A thin highlight line just inside the rim's outer edge.
  ChamferRect(cr, x + 2.5, y + 2.5, w - 5, h - 5, cut - 1.5);
  // A one-pixel stroke centred on the half-pixel line covers a single pixel row just inside the
  // rim.
  SetRgb(cr, 0xFFFFFF, 0.25);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  // Dark recessed interior with an inner shadow at the top.
  const double ix = x + rim, iy = y + rim, iw = w - 2 * rim, ih = h - 2 * rim;
  // E.g. rim 10 and cut 12 give an interior cut of 6. The floor of 2 keeps small panels chamfered
  // inside. The ink fill one pixel larger than the interior leaves a dark border around it.
  const double icut = std::max(2.0, cut - rim * 0.6);
  ChamferRect(cr, ix - 1, iy - 1, iw + 2, ih + 2, icut + 0.5);
  SetRgb(cr, kInk);
  cairo_fill(cr);
  ChamferRect(cr, ix, iy, iw, ih, icut);
  // Only the y coordinates matter, so the gradient is vertical over the interior's height.
  SetGradient(cr, 0, iy, 0, iy + ih, {{0, 0x05070A}, {0.06, 0x111823}, {1, kPanelDeep}});
  cairo_fill(cr);
}

void Recess(cairo_t* cr, double x, double y, double w, double h, double r, uint32_t top,
            uint32_t bottom) {
  // The one-pixel larger border runs from black at the top to light at the bottom, so the area
  // looks sunk into the panel.
  RoundedRect(cr, x - 1, y - 1, w + 2, h + 2, r + 1);
  SetGradient(cr, 0, y - 1, 0, y + h + 1, {{0, 0x000000}, {0.5, 0x1A222C}, {1, 0x5A6676}});
  cairo_fill(cr);
  RoundedRect(cr, x, y, w, h, r);
  SetGradient(cr, 0, y, 0, y + h, {{0, top}, {1, bottom}});
  cairo_fill(cr);
}

void Rivet(cairo_t* cr, double x, double y, double r) {
  // The ink disc is 0.8 larger than the head, leaving a dark ring; the diagonal gradient lights
  // the head from the top left.
  cairo_arc(cr, x, y, r + 0.8, 0, 2 * kPi);
  SetRgb(cr, kInk);
  cairo_fill(cr);
  cairo_arc(cr, x, y, r, 0, 2 * kPi);
  SetGradient(cr, x - r, y - r, x + r, y + r, {{0, 0xF2F6FA}, {0.5, 0x8A96A6}, {1, 0x323C48}});
  cairo_fill(cr);
}

void SpeedStripes(cairo_t* cr, double x, double y, double w, double h, uint32_t rgb, double step) {
  // The clip is saved and restored so it does not limit later drawing.
  cairo_save(cr);
  cairo_rectangle(cr, x, y, w, h);
  cairo_clip(cr);
  SetRgb(cr, rgb);
  // Each stripe leans right by h over its height and is step / 2 wide. Starting at x - h lets the
  // first one already cover the left edge. E.g. h 10, step 8: stripes start at x - 10, x - 2, x +
  // 6, each 4 wide with 4-wide gaps.
  for (double sx = x - h; sx < x + w; sx += step) {
    cairo_move_to(cr, sx, y + h);
    cairo_line_to(cr, sx + h, y);
    cairo_line_to(cr, sx + h + step / 2, y);
    cairo_line_to(cr, sx + step / 2, y + h);
    cairo_close_path(cr);
  }
  cairo_fill(cr);
  cairo_restore(cr);
}

void ShapePath(cairo_t* cr, Shape shape, double x, double y, double w, double h, double size) {
  // `size` is the slant, the corner cut or the radius, by shape. A value outside the three cases
  // adds no path.
  switch (shape) {
    case Shape::Slanted:
      SlantedRect(cr, x, y, w, h, size);
      break;
    case Shape::Chamfered:
      ChamferRect(cr, x, y, w, h, size);
      break;
    case Shape::Rounded:
      RoundedRect(cr, x, y, w, h, size);
      break;
  }
}

void ButtonBody(cairo_t* cr, Shape shape, double x, double y, double w, double h, double size,
                bool active, const FaceColours& face) {
  // Shrinks the shape by d pixels on every side, keeping the slant's angle.
  auto inset = [&](double d) {
    // For slants, k is the slant per vertical pixel. Scaling the slant by (h - 2d) / h keeps the
    // inner edges parallel to the outer ones. E.g. h 40, size 12, d 4 gives k 0.3, slant 9.6, x
    // shifted by 4.6 and width reduced by 9.2. Other shapes shrink size by d, down to 1.
    const double k = shape == Shape::Slanted ? size / h : 0;
    const double s2 = shape == Shape::Slanted ? size * (h - 2 * d) / h : std::max(1.0, size - d);
    ShapePath(cr, shape, x + d + k * d * 0.5, y + d, w - 2 * d - k * d, h - 2 * d, s2);
  };
  // Nested fills at insets 0, 1, 3 and 4 leave an ink border, a two-pixel rim, one ink pixel and
  // then the face.
  inset(0);
  SetRgb(cr, kInk);
  cairo_fill(cr);
  inset(1);
  if (active) {
    SetGradient(cr, 0, y, 0, y + h, {{0, 0xFFFFF0}, {0.5, kAccentHot}, {1, 0xC05A00}});
  } else {
    SetGradient(cr, 0, y, 0, y + h, {{0, 0xAEB9C6}, {0.5, 0x5E6A7A}, {1, 0x262E38}});
  }
  cairo_fill(cr);
  inset(3);
  SetRgb(cr, kInk);
  cairo_fill(cr);
  inset(4);
  if (active) {
    // The stops at 0.45 and 0.55 jump from Middle to a 35% blend toward Bottom, giving a hard
    // horizon across the face.
    SetGradient(cr, 0, y + 4, 0, y + h - 4,
                {{0, face.Top},
                 {0.45, face.Middle},
                 {0.55, Mix(face.Middle, face.Bottom, 0.35)},
                 {1, face.Bottom}});
  } else {
    SetGradient(cr, 0, y + 4, 0, y + h - 4,
                {{0, 0x4A5666}, {0.45, 0x2A3340}, {0.55, 0x1E252F}, {1, 0x141A22}});
  }
  cairo_fill(cr);
  // Gloss over the upper half.
  cairo_save(cr);
  // Clipping to the face keeps the gloss rectangle, the top half less one pixel, off the rim.
  inset(4);
  cairo_clip(cr);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, y + 4, 0, y + h / 2);
  cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, active ? 0.55 : 0.22);
  cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, active ? 0.08 : 0.03);
  cairo_set_source(cr, g);
  cairo_rectangle(cr, x, y, w, h / 2 - 1);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  cairo_restore(cr);
}

void UseFont(cairo_t* cr, const Font& font) {
  // Only the slant, weight and size vary; the family is fixed.
  cairo_select_font_face(cr, "Liberation Sans",
                         font.Italic ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                         font.Bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, font.Size);
}

// Also leaves the font selected on the context, which TextPath relies on.
double TextWidth(cairo_t* cr, const std::string& text, const Font& font) {
  UseFont(cr, font);
  cairo_text_extents_t e;
  cairo_text_extents(cr, text.c_str(), &e);
  // The advance is where the next glyph would start, not the inked width, so italic overhang is
  // not counted.
  return e.x_advance;
}

namespace {

// Puts the text's path on the context with its baseline at y, aligned on x.
void TextPath(cairo_t* cr, const std::string& text, double x, double y, const Font& font,
              Align align) {
  // E.g. Centre with width 80 at x 100 starts at 60. Only the start x is rounded; y is used as
  // given. The new path drops any earlier path so only the text is stroked and filled.
  const double width = TextWidth(cr, text, font);
  double left = x;
  if (align == Align::Centre) left = x - width / 2;
  if (align == Align::Right) left = x - width;
  cairo_new_path(cr);
  cairo_move_to(cr, std::round(left), y);
  cairo_text_path(cr, text.c_str());
}

}  // namespace

void Label(cairo_t* cr, const std::string& text, double x, double y, const Font& font, Align align,
           uint32_t fillRgb, uint32_t outlineRgb, double outline) {
  cairo_save(cr);
  TextPath(cr, text, x, y, font, align);
  // The stroke is twice `outline` because it is centred on the glyph edge: the inner half is
  // covered by the fill, leaving `outline` pixels outside.
  if (outline > 0) {
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, outline * 2);
    SetRgb(cr, outlineRgb);
    cairo_stroke_preserve(cr);
  }
  SetRgb(cr, fillRgb);
  cairo_fill(cr);
  cairo_restore(cr);
}

void ChromeLabel(cairo_t* cr, const std::string& text, double x, double y, const Font& font,
                 Align align, std::initializer_list<Stop> fill, uint32_t outlineRgb, double outline,
                 uint32_t ringRgb, double ring) {
  cairo_save(cr);
  UseFont(cr, font);
  cairo_text_extents_t e;
  // The extents of "H" give the cap height: y_bearing is negative, so the gradient runs from the
  // top of the capitals to the baseline whatever letters the text has.
  cairo_text_extents(cr, "H", &e);
  const double top = y + e.y_bearing, bottom = y;
  TextPath(cr, text, x, y, font, align);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // The layers are stroked widest first. E.g. outline 2, ring 3 gives widths 12.4, 10 and 4, i.e.
  // from outside in 1.2 dark, 3 ring and 2 dark before the fill.
  if (ring > 0) {
    cairo_set_line_width(cr, (outline + ring + 1.2) * 2);
    SetRgb(cr, outlineRgb);
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, (outline + ring) * 2);
    SetRgb(cr, ringRgb);
    cairo_stroke_preserve(cr);
  }
  if (outline > 0) {
    cairo_set_line_width(cr, outline * 2);
    SetRgb(cr, outlineRgb);
    cairo_stroke_preserve(cr);
  }
  cairo_pattern_t* p = cairo_pattern_create_linear(0, top, 0, bottom);
  for (const Stop& s : fill) {
    cairo_pattern_add_color_stop_rgb(p, s.Offset, Channel(s.Rgb, 16), Channel(s.Rgb, 8),
                                     Channel(s.Rgb, 0));
  }
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  cairo_restore(cr);
}

double Logo(cairo_t* cr, double x, double y, double size) {
  // Bold and italic, at `size` points.
  const Font font{size, true, true};
  const double width = TextWidth(cr, "VELBRIX", font);
  // Speed streaks trailing off the first letter.
  SetRgb(cr, kAccent);
  // Three triangles pointing right with tips just past x, stepping down toward the baseline and
  // getting shorter. E.g. size 40: rows 24.8, 16.8 and 8.8 above y, 44, 34 and 24 long.
  for (int i = 0; i < 3; ++i) {
    const double sy = y - size * (0.62 - i * 0.2);
    const double len = size * (1.1 - i * 0.25);
    cairo_move_to(cr, x - len, sy);
    cairo_line_to(cr, x + size * 0.05, sy - size * 0.05);
    cairo_line_to(cr, x + size * 0.05, sy + size * 0.05);
    cairo_close_path(cr);
  }
  cairo_fill(cr);
  ChromeLabel(cr, "VELBRIX", x, y, font, Align::Left,
              {{0, 0xFFFFFF}, {0.45, 0xC7D2DE}, {0.5, 0x4A5666}, {0.62, 0x8A97A8}, {1, 0xF4F8FC}},
              kInk, std::max(1.5, size * 0.035), kAccentDeep, std::max(1.5, size * 0.04));
  // The advance width of the lettering, measured before drawing; the streaks and ring are outside
  // it.
  return width;
}

void TopDownCar(cairo_t* cr, double cx, double cy, double length, const CarLook& look) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  // The comments below give sizes in these grid units: the car spans y -50 to 50, about ±22
  // across.
  const double s = length / 100.0;  // drawn on a 100-long grid, nose at y = -50
  cairo_scale(cr, s, s);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // dark is the body colour 55% toward black and light 45% toward white; both shade the body, roof
  // and wing.
  const uint32_t dark = Mix(look.Body, 0x000000, 0.55);
  const uint32_t light = Mix(look.Body, 0xFFFFFF, 0.45);

  // Soft shadow under the car.
  RoundedRect(cr, -21, -45, 46, 96, 14);
  // The shadow sits right and down of the body (x -21 to 25, y -45 to 51).
  SetRgb(cr, 0x000000, 0.35);
  cairo_fill(cr);

  // Tyres.
  for (double wy : {-31.0, 24.0}) {
    // The tyres stick out past the body's sides. They are drawn first so the body covers their
    // inner part. The stroke's horizontal gradient shades the tread.
    for (double wx : {-24.5, 16.5}) {
      RoundedRect(cr, wx, wy, 8, 17, 2.5);
      SetRgb(cr, kInk);
      cairo_fill_preserve(cr);
      SetGradient(cr, wx, 0, wx + 8, 0, {{0, 0x15181C}, {0.5, 0x4A5058}, {1, 0x15181C}});
      cairo_set_line_width(cr, 0.8);
      cairo_stroke(cr);
    }
  }

  // Body: narrow nose, wheel arches, wide tail.
  auto bodyPath = [&]() {
    // Built as a function because the same outline is needed twice: to fill and stroke the body
    // and to clip the stripes.
    cairo_new_path(cr);
    cairo_move_to(cr, 0, -50);
    cairo_curve_to(cr, 9, -50, 15, -48, 17, -42);
    cairo_curve_to(cr, 21, -36, 21, -26, 19, -14);
    cairo_curve_to(cr, 18, 0, 20, 12, 21, 22);
    cairo_curve_to(cr, 22, 36, 21, 44, 17, 48);
    cairo_curve_to(cr, 10, 51, -10, 51, -17, 48);
    cairo_curve_to(cr, -21, 44, -22, 36, -21, 22);
    cairo_curve_to(cr, -20, 12, -18, 0, -19, -14);
    cairo_curve_to(cr, -21, -26, -21, -36, -17, -42);
    cairo_curve_to(cr, -15, -48, -9, -50, 0, -50);
    cairo_close_path(cr);
  };
  bodyPath();
  SetGradient(cr, -22, 0, 22, 0,
              {{0, dark}, {0.22, look.Body}, {0.42, light}, {0.58, look.Body}, {1, dark}});
  cairo_fill_preserve(cr);
  SetRgb(cr, kInk);
  cairo_set_line_width(cr, 1.6);
  cairo_stroke(cr);

  // Stripes, clipped to the body.
  cairo_save(cr);
  bodyPath();
  cairo_clip(cr);
  SetRgb(cr, look.Stripe);
  // Any Style other than 0, 1 or 2, negatives included, draws the chequered nose. The stripes run
  // past the body from -52 to 52 and are trimmed by the clip.
  switch (look.Style) {
    case 0:
      cairo_rectangle(cr, -8, -52, 4.5, 104);
      cairo_rectangle(cr, 3.5, -52, 4.5, 104);
      cairo_fill(cr);
      break;
    case 1:
      cairo_rectangle(cr, -5, -52, 10, 104);
      cairo_fill(cr);
      break;
    case 2:
      for (double side : {-1.0, 1.0}) {
        cairo_move_to(cr, side * 22, -30);
        cairo_line_to(cr, side * 13, -6);
        cairo_line_to(cr, side * 14, 30);
        cairo_line_to(cr, side * 22, 40);
        cairo_close_path(cr);
      }
      cairo_fill(cr);
      break;
    default:
      for (int row = 0; row < 3; ++row) {
        for (int col = -4; col < 4; ++col) {
          // For negative col the remainder is -1 or 0, and -1 is still not 0, so the checker keeps
          // alternating.
          if ((row + col) % 2 == 0) cairo_rectangle(cr, col * 5.0, -50 + row * 5.0, 5, 5);
        }
      }
      cairo_fill(cr);
      cairo_rectangle(cr, -2, -35, 4, 85);
      cairo_fill(cr);
      break;
  }
  cairo_restore(cr);

  // Cockpit: windscreen, roof, rear window.
  cairo_new_path(cr);
  // Windscreen with a white glint, then the roof panel, then the rear window.
  cairo_move_to(cr, -13, -14);
  cairo_curve_to(cr, -8, -19, 8, -19, 13, -14);
  cairo_line_to(cr, 11, -2);
  cairo_line_to(cr, -11, -2);
  cairo_close_path(cr);
  SetRgb(cr, kInk);
  cairo_fill_preserve(cr);
  SetGradient(cr, 0, -18, 0, -2, {{0, 0x9CC8F0}, {0.35, 0x2B4B6E}, {1, 0x0C1624}});
  cairo_fill(cr);
  cairo_move_to(cr, -9, -14);
  cairo_line_to(cr, -4, -16);
  cairo_line_to(cr, -7, -6);
  cairo_close_path(cr);
  SetRgb(cr, 0xFFFFFF, 0.55);
  cairo_fill(cr);
  RoundedRect(cr, -11, -1, 22, 16, 3);
  SetGradient(cr, -11, 0, 11, 0, {{0, dark}, {0.45, light}, {1, dark}});
  cairo_fill_preserve(cr);
  SetRgb(cr, kInk);
  cairo_set_line_width(cr, 0.9);
  cairo_stroke(cr);
  cairo_new_path(cr);
  cairo_move_to(cr, -11, 16);
  cairo_line_to(cr, 11, 16);
  cairo_line_to(cr, 9, 25);
  cairo_line_to(cr, -9, 25);
  cairo_close_path(cr);
  SetRgb(cr, kInk);
  cairo_fill_preserve(cr);
  SetGradient(cr, 0, 16, 0, 25, {{0, 0x1C3048}, {1, 0x05080C}});
  cairo_fill(cr);

  // Air intakes on the bonnet.
  for (double side : {-1.0, 1.0}) {
    cairo_move_to(cr, side * 5, -36);
    cairo_line_to(cr, side * 11, -34);
    cairo_line_to(cr, side * 11, -26);
    cairo_line_to(cr, side * 5, -28);
    cairo_close_path(cr);
  }
  SetRgb(cr, dark);
  cairo_fill(cr);

  // Headlights and tail lights.
  for (double side : {-1.0, 1.0}) {
    // The headlight ellipse is built by scaling a unit circle. The path keeps its shape after the
    // restore, but the 0.8 line width is applied in unscaled grid units.
    cairo_save(cr);
    cairo_translate(cr, side * 11.5, -44.5);
    cairo_rotate(cr, side * 0.45);
    cairo_scale(cr, 4.2, 2.2);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
    SetRgb(cr, kInk);
    cairo_set_line_width(cr, 0.8);
    cairo_stroke_preserve(cr);
    SetRgb(cr, 0xFFF6C8);
    cairo_fill(cr);
    RoundedRect(cr, side > 0 ? 9 : -17, 45, 8, 3.2, 1.2);
    SetRgb(cr, 0xFF2A1A);
    cairo_fill_preserve(cr);
    SetRgb(cr, kInk);
    cairo_set_line_width(cr, 0.7);
    cairo_stroke(cr);
  }

  // Rear wing.
  RoundedRect(cr, -20, 36, 40, 6, 2);
  // Shaded light at the top to dark at the bottom, outlined in ink.
  SetGradient(cr, 0, 36, 0, 42, {{0, light}, {1, dark}});
  cairo_fill_preserve(cr);
  SetRgb(cr, kInk);
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);

  // Engine glow at the exhausts.
  for (double side : {-1.0, 1.0}) {
    // White at the centre, the engine colour at 35%, fading out at radius 5; centred at y 51, just
    // past the tail.
    cairo_pattern_t* g = cairo_pattern_create_radial(side * 6, 51, 0, side * 6, 51, 5);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(g, 0.35, Channel(look.Engine, 16), Channel(look.Engine, 8),
                                      Channel(look.Engine, 0), 1);
    cairo_pattern_add_color_stop_rgba(g, 1, Channel(look.Engine, 16), Channel(look.Engine, 8),
                                      Channel(look.Engine, 0), 0);
    cairo_set_source(cr, g);
    cairo_arc(cr, side * 6, 51, 5, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
  }
  cairo_restore(cr);
}

void DrawIcon(cairo_t* cr, Icon icon, double cx, double cy, double size, uint32_t rgb) {
  // The comments below give sizes in grid units from -20 to 20 around (cx, cy). Round joins and
  // caps apply to every stroked icon.
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, size / 40.0, size / 40.0);  // icons are drawn on a 40 x 40 grid
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_new_path(cr);
  SetRgb(cr, rgb);
  switch (icon) {
    case Icon::Flag:
      cairo_rectangle(cr, -14, -18, 3, 36);
      cairo_fill(cr);
      for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 6; ++col) {
          // The sine shift per column makes the checker wave; the outline below follows the same
          // wave along its top and bottom.
          const double x = -11 + col * 4.5, y = -18 + row * 4.5 + std::sin(col * 0.9) * 1.5;
          if ((row + col) % 2 == 0) {
            cairo_rectangle(cr, x, y, 4.5, 4.5);
          }
        }
      }
      cairo_fill(cr);
      cairo_set_line_width(cr, 1.2);
      cairo_move_to(cr, -11, -18);
      for (int col = 0; col <= 6; ++col)
        cairo_line_to(cr, -11 + col * 4.5, -18 + std::sin(col * 0.9) * 1.5);
      cairo_line_to(cr, 16, -0 + std::sin(6 * 0.9) * 1.5);
      for (int col = 6; col >= 0; --col)
        cairo_line_to(cr, -11 + col * 4.5, 0 + std::sin(col * 0.9) * 1.5);
      cairo_close_path(cr);
      cairo_stroke(cr);
      break;
    case Icon::Gear:
      // Eight teeth, each rotated 45° from the last.
      for (int i = 0; i < 8; ++i) {
        const double a = i * kPi / 4;
        cairo_save(cr);
        cairo_rotate(cr, a);
        cairo_rectangle(cr, -4, -18, 8, 8);
        cairo_restore(cr);
      }
      cairo_fill(cr);
      cairo_arc(cr, 0, 0, 13, 0, 2 * kPi);
      cairo_new_sub_path(cr);
      // The inner circle runs the other way, so under the nonzero fill rule it cuts a hole in the
      // disc.
      cairo_arc_negative(cr, 0, 0, 5.5, 2 * kPi, 0);
      cairo_fill(cr);
      break;
    case Icon::Trophy:
      cairo_move_to(cr, -12, -17);
      cairo_line_to(cr, 12, -17);
      cairo_curve_to(cr, 12, -2, 7, 4, 0, 5);
      cairo_curve_to(cr, -7, 4, -12, -2, -12, -17);
      cairo_fill(cr);
      cairo_set_line_width(cr, 3);
      // The left handle arcs through angle π (the left side) and the right one, drawn backwards,
      // through 0.
      cairo_arc(cr, -12, -9, 6, kPi / 2, 3 * kPi / 2);
      cairo_stroke(cr);
      cairo_arc_negative(cr, 12, -9, 6, kPi / 2, -kPi / 2);
      cairo_stroke(cr);
      cairo_rectangle(cr, -2.5, 4, 5, 8);
      cairo_rectangle(cr, -10, 12, 20, 6);
      cairo_fill(cr);
      break;
    case Icon::Question:
      cairo_set_line_width(cr, 6);
      // The hook arcs from 1.05π round to 2.35π, then the line drops to the stem at y 5; the dot
      // is filled below it.
      cairo_arc(cr, 0, -8, 9, kPi * 1.05, kPi * 2.35);
      cairo_line_to(cr, 0, 5);
      cairo_stroke(cr);
      cairo_arc(cr, 0, 15, 3.8, 0, 2 * kPi);
      cairo_fill(cr);
      break;
    case Icon::Globe:
      cairo_set_line_width(cr, 2.6);
      cairo_arc(cr, 0, 0, 17, 0, 2 * kPi);
      cairo_stroke(cr);
      cairo_save(cr);
      // The meridian is drawn squeezed and stroked after the restore, so its line width is not
      // squeezed.
      cairo_scale(cr, 0.45, 1);
      cairo_arc(cr, 0, 0, 17, 0, 2 * kPi);
      cairo_restore(cr);
      cairo_stroke(cr);
      cairo_move_to(cr, 0, -17);
      cairo_line_to(cr, 0, 17);
      cairo_move_to(cr, -17, 0);
      cairo_line_to(cr, 17, 0);
      cairo_move_to(cr, -14, -9);
      cairo_line_to(cr, 14, -9);
      cairo_move_to(cr, -14, 9);
      cairo_line_to(cr, 14, 9);
      cairo_stroke(cr);
      break;
    case Icon::Power:
      cairo_set_line_width(cr, 5);
      // A 0.6 radian gap on each side of the top leaves room for the bar.
      cairo_arc(cr, 0, 2, 14, -kPi / 2 + 0.6, 3 * kPi / 2 - 0.6);
      cairo_stroke(cr);
      cairo_move_to(cr, 0, -17);
      cairo_line_to(cr, 0, 1);
      cairo_stroke(cr);
      break;
    case Icon::Monitor:
      cairo_set_line_width(cr, 3.5);
      RoundedRect(cr, -17, -15, 34, 23, 2);
      cairo_stroke(cr);
      cairo_rectangle(cr, -3, 9, 6, 5);
      cairo_rectangle(cr, -10, 14, 20, 3.5);
      cairo_fill(cr);
      break;
    case Icon::Note:
      cairo_arc(cr, -8, 12, 6, 0, 2 * kPi);
      cairo_fill(cr);
      cairo_arc(cr, 10, 8, 6, 0, 2 * kPi);
      cairo_fill(cr);
      cairo_move_to(cr, -3, 12);
      cairo_line_to(cr, -3, -14);
      cairo_line_to(cr, 15, -18);
      cairo_line_to(cr, 15, 8);
      cairo_line_to(cr, 12.5, 8);
      cairo_line_to(cr, 12.5, -11);
      cairo_line_to(cr, -0.5, -8);
      cairo_line_to(cr, -0.5, 12);
      cairo_close_path(cr);
      cairo_fill(cr);
      break;
    case Icon::Speaker:
      cairo_move_to(cr, -17, -6);
      cairo_line_to(cr, -9, -6);
      cairo_line_to(cr, 1, -15);
      cairo_line_to(cr, 1, 15);
      cairo_line_to(cr, -9, 6);
      cairo_line_to(cr, -17, 6);
      cairo_close_path(cr);
      cairo_fill(cr);
      cairo_set_line_width(cr, 3);
      cairo_arc(cr, 2, 0, 8, -0.8, 0.8);
      cairo_stroke(cr);
      cairo_arc(cr, 2, 0, 14, -0.8, 0.8);
      cairo_stroke(cr);
      break;
    case Icon::Pencil:
      cairo_save(cr);
      // Drawn rotated 45° and restored right after, so the pencil leans diagonally.
      cairo_rotate(cr, kPi / 4);
      cairo_rectangle(cr, -4.5, -18, 9, 26);
      cairo_fill(cr);
      cairo_move_to(cr, -4.5, 10);
      cairo_line_to(cr, 4.5, 10);
      cairo_line_to(cr, 0, 19);
      cairo_close_path(cr);
      cairo_fill(cr);
      cairo_restore(cr);
      break;
  }
  cairo_restore(cr);
}

double Scatter::Next() {
  // A linear congruential step; the unsigned product wraps modulo 2^32. Dropping the low 8 bits
  // and dividing the top 24 by 2^24 gives [0, 1). The same seed always gives the same sequence.
  seed_ = seed_ * 1664525u + 1013904223u;
  return (seed_ >> 8) / 16777216.0;
}

TPictureCollectionItem Finish(const std::string& name, cairo_surface_t* canvas, int patternWidth,
                              int patternHeight, bool transparent) {
  RgbImage picture = CanvasToPicture(canvas);
  // The canvas is gone after this call; only the converted picture goes on to MakeItem.
  cairo_surface_destroy(canvas);
  return MakeItem(name, std::move(picture), patternWidth, patternHeight, transparent);
}

std::pair<cairo_surface_t*, cairo_t*> Begin(int width, int height) {
  cairo_surface_t* canvas = NewCanvas(width, height);
  cairo_t* cr = cairo_create(canvas);
  // Every menu picture from Begin starts with good antialiasing; other state is cairo's default.
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_GOOD);
  return {canvas, cr};
}

}  // namespace velbrix::datagen::menu
