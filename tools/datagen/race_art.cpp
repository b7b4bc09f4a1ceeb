/*
 * Colour helpers, a seeded xorshift generator, sheet drawing, picture flips, a stroke font and
 * shape painters for the race pictures. DrawPatterns is the core: it lays numbered cells out in a
 * grid, translating and clipping each so the painter draws in its own cell coordinates, and
 * PatternItem and PictureItem wrap its sheet with the cell size through MakeItem. StrokeLabel
 * draws text from the Glyphs table, and LabelWidth uses the same advance, so aligned labels land
 * where measured. The shape painters set their own sources; FillRound and FillRoundVertical keep
 * the path so the caller can stroke it afterwards.
 */
#include "datagen/race_art.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

#include "datagen/art_common.h"

namespace velbrix::datagen::race {

// Splits 0xRRGGBB into channels from 0 to 1; for example 0x80FF00 gives (0.502, 1, 0). Bits above
// the lowest 24 are ignored.
Rgb Hex(uint32_t rgb) {
  return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0};
}

// Per-channel linear blend: t = 0 gives a and t = 1 gives b; t is not clamped, so values outside
// 0..1 extrapolate.
Rgb Mix(const Rgb& a, const Rgb& b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Positive f moves toward white and negative f toward black by |f|, so Shade(c, -0.25) is c with a
// quarter of black mixed in.
Rgb Shade(const Rgb& c, double f) {
  return f >= 0 ? Mix(c, {1, 1, 1}, f) : Mix(c, {0, 0, 0}, -f);
}

void SetColour(cairo_t* cr, const Rgb& c) {
  cairo_set_source_rgb(cr, c.r, c.g, c.b);
}

void AddStop(cairo_pattern_t* p, double offset, const Rgb& c) {
  cairo_pattern_add_color_stop_rgb(p, offset, c.r, c.g, c.b);
}

// A zero state is replaced because xorshift keeps zero at zero forever. The result is also the
// next state, so a given seed always yields the same sequence.
uint32_t Rng::Next() {
  // xorshift32 on a state that is never zero.
  uint32_t x = state_ ? state_ : 0x6D2B79F5u;
  x ^= x << 13;
  x ^= x >> 17;
  x ^= x << 5;
  state_ = x;
  return x;
}

// Columns are clamped to 1..count and rows round up: count 5 with columns 3 gives 2 rows, a 3w by
// 2h canvas, and pattern 4 at (w, h). Count 0 gives zero rows. Grid cells past count keep whatever
// NewCanvas starts them with.
RgbImage DrawPatterns(int w, int h, int count, int columns, const PatternPainter& paint) {
  columns = std::max(1, std::min(columns, count));
  const int rows = (count + columns - 1) / columns;
  cairo_surface_t* canvas = NewCanvas(w * columns, h * rows);
  cairo_t* cr = cairo_create(canvas);
  for (int i = 0; i < count; ++i) {
    // The save and restore pair undoes this cell's translate, its clip and any source or line
    // settings the painter changed, so each cell starts from the same state.
    cairo_save(cr);
    const int column = i % columns, row = i / columns;
    cairo_translate(cr, column * w, row * h);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_clip(cr);
    cairo_new_path(cr);
    paint(cr, i);
    cairo_restore(cr);
  }
  cairo_destroy(cr);
  RgbImage picture = CanvasToPicture(canvas);
  cairo_surface_destroy(canvas);
  return picture;
}

RgbImage DrawPicture(int w, int h, const std::function<void(cairo_t* cr)>& paint) {
  // A one-cell sheet; the wrapper drops the index that single-picture painters have no use for.
  return DrawPatterns(w, h, 1, 1, [&](cairo_t* cr, int) { paint(cr); });
}

// The sheet is built from whole cells of w by h, which is the pattern size CheckPictures requires
// the picture to divide into evenly.
TPictureCollectionItem PatternItem(const std::string& name, int w, int h, int count, int columns,
                                   const PatternPainter& paint) {
  return MakeItem(name, DrawPatterns(w, h, count, columns, paint), w, h);
}

TPictureCollectionItem PictureItem(const std::string& name, int w, int h,
                                   const std::function<void(cairo_t* cr)>& paint) {
  return MakeItem(name, DrawPicture(w, h, paint), w, h);
}

// Reversing the whole row-major pixel array reverses both row order and each row, which turns the
// picture half a turn: a 2 x 2 picture ABCD becomes DCBA.
RgbImage Turned180(const RgbImage& picture) {
  RgbImage out = picture;
  std::reverse(out.Pixels.begin(), out.Pixels.end());
  return out;
}

// Only the pixels within each row are reversed, so this is a left-right flip and row order stays.
RgbImage Mirrored(const RgbImage& picture) {
  RgbImage out = picture;
  for (int y = 0; y < out.Height; ++y) {
    auto row = out.Pixels.begin() + static_cast<ptrdiff_t>(y) * out.Width;
    std::reverse(row, row + out.Width);
  }
  return out;
}

// ---------------------------------------------------------------------------------------------
// Stroke font. Each glyph is a set of polylines on a 4 x 6 grid ("x,y x,y|x,y ...").

namespace {

// Built on the first call. Grid y runs downward from the top of the glyph. Characters missing from
// the map, such as lower case and space, draw nothing but still take an advance.
const std::map<char, const char*>& Glyphs() {
  static const std::map<char, const char*> glyphs = {
      {'A', "0,6 0,2 2,0 4,2 4,6|0,4 4,4"},
      {'B', "0,3 0,0 3,0 4,1 4,2 3,3 0,3 0,6 3,6 4,5 4,4 3,3"},
      {'C', "4,1 3,0 1,0 0,1 0,5 1,6 3,6 4,5"},
      {'D', "0,0 0,6 3,6 4,5 4,1 3,0 0,0"},
      {'E', "4,0 0,0 0,6 4,6|0,3 3,3"},
      {'F', "4,0 0,0 0,6|0,3 3,3"},
      {'G', "4,1 3,0 1,0 0,1 0,5 1,6 3,6 4,5 4,3 2,3"},
      {'H', "0,0 0,6|4,0 4,6|0,3 4,3"},
      {'I', "1,0 3,0|2,0 2,6|1,6 3,6"},
      {'J', "4,0 4,5 3,6 1,6 0,5"},
      {'K', "0,0 0,6|4,0 0,4|1.3,2.9 4,6"},
      {'L', "0,0 0,6 4,6"},
      {'M', "0,6 0,0 2,3 4,0 4,6"},
      {'N', "0,6 0,0 4,6 4,0"},
      {'O', "1,0 3,0 4,1 4,5 3,6 1,6 0,5 0,1 1,0"},
      {'P', "0,6 0,0 3,0 4,1 4,2 3,3 0,3"},
      {'Q', "1,0 3,0 4,1 4,5 3,6 1,6 0,5 0,1 1,0|2.5,4.5 4,6"},
      {'R', "0,6 0,0 3,0 4,1 4,2 3,3 0,3|2,3 4,6"},
      {'S', "4,1 3,0 1,0 0,1 0,2 1,3 3,3 4,4 4,5 3,6 1,6 0,5"},
      {'T', "0,0 4,0|2,0 2,6"},
      {'U', "0,0 0,5 1,6 3,6 4,5 4,0"},
      {'V', "0,0 2,6 4,0"},
      {'W', "0,0 1,6 2,3 3,6 4,0"},
      {'X', "0,0 4,6|4,0 0,6"},
      {'Y', "0,0 2,3 4,0|2,3 2,6"},
      {'Z', "0,0 4,0 0,6 4,6"},
      {'0', "1,0 3,0 4,1 4,5 3,6 1,6 0,5 0,1 1,0"},
      {'1', "1,1 2,0 2,6|1,6 3,6"},
      {'2', "0,1 1,0 3,0 4,1 4,2 0,6 4,6"},
      {'3', "0,1 1,0 3,0 4,1 4,2 3,3 4,4 4,5 3,6 1,6 0,5|1.5,3 3,3"},
      {'4', "3,6 3,0 0,4 4,4"},
      {'5', "4,0 0,0 0,3 3,3 4,4 4,5 3,6 0,6"},
      {'6', "3,0 1,0 0,1 0,5 1,6 3,6 4,5 4,4 3,3 0,3"},
      {'7', "0,0 4,0 4,1 1.5,6"},
      {'8', "1,0 3,0 4,1 4,2 3,3 1,3 0,2 0,1 1,0|1,3 0,4 0,5 1,6 3,6 4,5 4,4 3,3"},
      {'9', "4,3 1,3 0,2 0,1 1,0 3,0 4,1 4,5 3,6 1,6"},
      {'/', "0,6 4,0"},
      {':', "2,1.6 2,2|2,4.2 2,4.6"},
      {'-', "1,3 3,3"},
      {'.', "2,5.6 2,6"},
      {'!', "2,0 2,4|2,5.6 2,6"},
      {'+', "2,1 2,5|0,3 4,3"},
  };
  return glyphs;
}

// A glyph is 4 units wide, so 1.6 units of gap follow each one.
constexpr double kAdvance = 5.6;  // grid units from one glyph to the next

}  // namespace

// Every glyph takes a full advance except the last, which counts only its 4 units: "AB" at height
// 12 has unit 2 and width (11.2 - 1.6) * 2 = 19.2.
double LabelWidth(const std::string& text, double height) {
  if (text.empty()) return 0;
  const double unit = height / 6.0;
  return (text.size() * kAdvance - (kAdvance - 4)) * unit;
}

// y is the top of the glyphs. The colour is whatever source the caller has set, and all glyphs go
// into one path stroked once at the end.
void StrokeLabel(cairo_t* cr, const std::string& text, double x, double y, double height,
                 double weight, Align align) {
  const double unit = height / 6.0;
  const double width = LabelWidth(text, height);
  if (align == Align::Centre) x -= width / 2;
  if (align == Align::Right) x -= width;
  cairo_save(cr);
  cairo_set_line_width(cr, weight);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  double gx = x;
  for (char c : text) {
    auto it = Glyphs().find(c);
    if (it != Glyphs().end()) {
      std::stringstream strokes(it->second);
      std::string stroke;
      // Each '|' starts a new polyline, so the first point after it moves instead of drawing a
      // line on from the previous stroke.
      while (std::getline(strokes, stroke, '|')) {
        std::stringstream points(stroke);
        std::string point;
        bool first = true;
        while (points >> point) {
          const auto comma = point.find(',');
          const double px = std::stod(point.substr(0, comma));
          const double py = std::stod(point.substr(comma + 1));
          if (first)
            cairo_move_to(cr, gx + px * unit, y + py * unit);
          else
            cairo_line_to(cr, gx + px * unit, y + py * unit);
          first = false;
        }
      }
    }
    gx += kAdvance * unit;
  }
  cairo_stroke(cr);
  cairo_restore(cr);
}

void EngravedLabel(cairo_t* cr, const std::string& text, double x, double y, double height,
                   double weight, const Rgb& colour, Align align) {
  // A dark copy is drawn one pixel down and right, then the coloured text over it. Both calls use
  // the same alignment, so the offset stays exactly one pixel.
  SetColour(cr, Hex(0x101216));
  StrokeLabel(cr, text, x + 1, y + 1, height, weight, align);
  SetColour(cr, colour);
  StrokeLabel(cr, text, x, y, height, weight, align);
}

// ---------------------------------------------------------------------------------------------
// Shapes.

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  // The radius is clamped to half the shorter side so opposite corners cannot overlap: a 10 x 6
  // box asked for r = 5 gets r = 3, a pill. The new sub-path keeps any current point from joining
  // in. Nothing is filled here.
  r = std::min({r, w / 2, h / 2});
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

// A horizontal gradient across x..x+w with dark edges and a highlight at 40 percent reads as a
// cylinder; the right edge is 1.1 times darker. fill_preserve leaves the path for the caller.
void FillRound(cairo_t* cr, double x, double w, const Rgb& base, double depth) {
  cairo_pattern_t* p = cairo_pattern_create_linear(x, 0, x + w, 0);
  AddStop(p, 0.0, Shade(base, -depth));
  AddStop(p, 0.18, base);
  AddStop(p, 0.40, Shade(base, depth * 0.55));
  AddStop(p, 0.62, base);
  AddStop(p, 1.0, Shade(base, -depth * 1.1));
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
}

// The vertical counterpart, with its highlight at 38 percent.
void FillRoundVertical(cairo_t* cr, double y, double h, const Rgb& base, double depth) {
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h);
  AddStop(p, 0.0, Shade(base, -depth));
  AddStop(p, 0.2, base);
  AddStop(p, 0.38, Shade(base, depth * 0.55));
  AddStop(p, 0.6, base);
  AddStop(p, 1.0, Shade(base, -depth * 1.1));
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
}

// A dark disc offset half a pixel serves as the shadow; then a radial gradient with its focus up
// and left lights the head.
void Rivet(cairo_t* cr, double x, double y, double r) {
  cairo_arc(cr, x + 0.5, y + 0.5, r, 0, 2 * M_PI);
  SetColour(cr, Hex(0x15171b));
  cairo_fill(cr);
  cairo_pattern_t* p = cairo_pattern_create_radial(x - r * 0.4, y - r * 0.4, 0, x, y, r);
  AddStop(p, 0, Hex(0xf0f2f5));
  AddStop(p, 1, Hex(0x6a7078));
  cairo_arc(cr, x, y, r, 0, 2 * M_PI);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

// Draws size one-pixel rings, each one pixel further in. A raised bevel is light top-left and dark
// bottom-right; a sunken one is the reverse. Inner rings fade toward mid grey: size 3 gives t = 0,
// 0.225 and 0.45. A fractional size is truncated, and below 1 nothing is drawn.
void Bevel(cairo_t* cr, double x, double y, double w, double h, double size, bool raised) {
  const Rgb light = Hex(0xd8dde4), dark = Hex(0x16181c);
  for (int i = 0; i < static_cast<int>(size); ++i) {
    const double t = size > 1 ? 0.45 * i / (size - 1) : 0;
    const Rgb a = Mix(raised ? light : dark, Hex(0x70767e), t);
    const Rgb b = Mix(raised ? dark : light, Hex(0x70767e), t);
    cairo_set_line_width(cr, 1);
    SetColour(cr, a);
    cairo_move_to(cr, x + i + 0.5, y + h - i);
    cairo_line_to(cr, x + i + 0.5, y + i + 0.5);
    cairo_line_to(cr, x + w - i, y + i + 0.5);
    cairo_stroke(cr);
    SetColour(cr, b);
    cairo_move_to(cr, x + w - i - 0.5, y + i + 1);
    cairo_line_to(cr, x + w - i - 0.5, y + h - i - 0.5);
    cairo_line_to(cr, x + i + 1, y + h - i - 0.5);
    cairo_stroke(cr);
  }
}

// Clipped to the rectangle. A diagonal gradient goes down first, then on rows where rng.Int(3) is
// 0, a streak: white if f is positive, black otherwise, at alpha |f| of at most 0.09. Streaks may
// start up to 20 pixels left of x, so some run in from the edge. The same seed always gives the
// same streaks.
void BrushedMetal(cairo_t* cr, double x, double y, double w, double h, const Rgb& base,
                  uint32_t seed) {
  cairo_save(cr);
  cairo_rectangle(cr, x, y, w, h);
  cairo_clip(cr);
  cairo_pattern_t* p = cairo_pattern_create_linear(x, y, x + w * 0.35, y + h);
  AddStop(p, 0.0, Shade(base, 0.18));
  AddStop(p, 0.45, base);
  AddStop(p, 0.7, Shade(base, 0.08));
  AddStop(p, 1.0, Shade(base, -0.22));
  cairo_set_source(cr, p);
  cairo_paint(cr);
  cairo_pattern_destroy(p);
  Rng rng(seed);
  cairo_set_line_width(cr, 1);
  for (double yy = y; yy < y + h; yy += 1) {
    if (rng.Int(3) != 0) continue;
    const double f = rng.Uniform(-0.09, 0.09);
    const double x0 = x + rng.Uniform(-20, w);
    const double len = rng.Uniform(w * 0.2, w * 0.9);
    cairo_set_source_rgba(cr, f > 0 ? 1 : 0, f > 0 ? 1 : 0, f > 0 ? 1 : 0, std::fabs(f));
    cairo_move_to(cr, x0, yy + 0.5);
    cairo_line_to(cr, x0 + len, yy + 0.5);
    cairo_stroke(cr);
  }
  cairo_restore(cr);
}

// A dark frame two pixels outside the glass with a sunken bevel, then the face as a vertical
// gradient. Every part is filled or stroked, so no path is left behind.
void DisplayWindow(cairo_t* cr, double x, double y, double w, double h, const Rgb& face) {
  RoundedRect(cr, x - 2, y - 2, w + 4, h + 4, 3);
  SetColour(cr, Hex(0x0c0d10));
  cairo_fill(cr);
  Bevel(cr, x - 2, y - 2, w + 4, h + 4, 2, false);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h);
  AddStop(p, 0, Shade(face, 0.12));
  AddStop(p, 0.5, face);
  AddStop(p, 1, Shade(face, -0.25));
  cairo_rectangle(cr, x, y, w, h);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  // A faint reflection across the upper half of the glass.
  cairo_move_to(cr, x, y);
  cairo_line_to(cr, x + w * 0.55, y);
  cairo_line_to(cr, x + w * 0.35, y + h * 0.45);
  cairo_line_to(cr, x, y + h * 0.45);
  cairo_close_path(cr);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.06);
  cairo_fill(cr);
}

}  // namespace velbrix::datagen::race
