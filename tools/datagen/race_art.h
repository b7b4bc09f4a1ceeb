#pragma once

// Drawing helpers shared by the race pictures: colours, a fixed-seed random source, pattern
// sheets, a small stroke font for panel labels, and the shaded shapes the cars and panels use.

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "media/picture_item.h"

namespace velbrix::datagen::race {

struct Rgb {
  double r = 0, g = 0, b = 0;
};

// 0xRRGGBB as a colour.
Rgb Hex(uint32_t rgb);
// a blended towards b by t (0 = a, 1 = b).
Rgb Mix(const Rgb& a, const Rgb& b, double t);
// f > 0 lightens towards white, f < 0 darkens towards black.
Rgb Shade(const Rgb& c, double f);
void SetColour(cairo_t* cr, const Rgb& c);
void AddStop(cairo_pattern_t* p, double offset, const Rgb& c);

// The pictures' own random source: the same seed always gives the same picture.
class Rng {
 public:
  explicit Rng(uint32_t seed) : state_(seed * 2654435761u + 0x9E3779B9u) {}
  uint32_t Next();
  // 0 <= result < n.
  int Int(int n) { return n <= 0 ? 0 : static_cast<int>(Next() % static_cast<uint32_t>(n)); }
  double Uniform(double lo, double hi) { return lo + (hi - lo) * (Next() / 4294967296.0); }

 private:
  uint32_t state_;
};

using PatternPainter = std::function<void(cairo_t* cr, int index)>;

// Draws `count` patterns of w x h, `columns` to a row, each painted by `paint` in its own
// clipped cell with the origin at the cell's corner, and flattens the sheet into a picture.
RgbImage DrawPatterns(int w, int h, int count, int columns, const PatternPainter& paint);
// One pattern.
RgbImage DrawPicture(int w, int h, const std::function<void(cairo_t* cr)>& paint);
// An item of `count` patterns of w x h laid out `columns` to a row.
TPictureCollectionItem PatternItem(const std::string& name, int w, int h, int count, int columns,
                                   const PatternPainter& paint);
TPictureCollectionItem PictureItem(const std::string& name, int w, int h,
                                   const std::function<void(cairo_t* cr)>& paint);

// The picture turned half round (for oncoming traffic and mounts that face down the road).
RgbImage Turned180(const RgbImage& picture);
// The picture mirrored left to right.
RgbImage Mirrored(const RgbImage& picture);

// Panel labels in a small stroke font: capitals, digits and a few signs.
enum class Align { Left, Centre, Right };
double LabelWidth(const std::string& text, double height);
// Strokes `text` with its top at y; the stroke is `weight` pixels wide in the current source.
void StrokeLabel(cairo_t* cr, const std::string& text, double x, double y, double height,
                 double weight, Align align = Align::Left);
// Light text engraved into a panel: a dark shadow one pixel down-right, then the text.
void EngravedLabel(cairo_t* cr, const std::string& text, double x, double y, double height,
                   double weight, const Rgb& colour, Align align = Align::Left);

// Shapes.
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
// Fills the current path with a left-to-right gradient that makes it look round: dark at
// both edges, a highlight a little left of the middle. The path is kept.
void FillRound(cairo_t* cr, double x, double w, const Rgb& base, double depth = 0.45);
// The same from top to bottom.
void FillRoundVertical(cairo_t* cr, double y, double h, const Rgb& base, double depth = 0.45);
// A rivet head centred at (x, y).
void Rivet(cairo_t* cr, double x, double y, double r = 1.6);
// A raised (or sunken) bevel just inside the rectangle, `size` pixels deep.
void Bevel(cairo_t* cr, double x, double y, double w, double h, double size, bool raised);
// Brushed metal in the rectangle: a soft vertical sheen and fine horizontal grain.
void BrushedMetal(cairo_t* cr, double x, double y, double w, double h, const Rgb& base,
                  uint32_t seed);
// A sunken display window with a dark glass face.
void DisplayWindow(cairo_t* cr, double x, double y, double w, double h, const Rgb& face);

}  // namespace velbrix::datagen::race
