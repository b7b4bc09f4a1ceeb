// The cars: the four player cars with their engine overlays, the sixteen traffic models in both
// directions, the two parked cars and the progress marker. Every car is drawn facing up the
// screen; oncoming ones are the same drawing turned half round.

#include <algorithm>
#include <cmath>

#include "datagen/art_common.h"
#include "datagen/race_art.h"
#include "datagen/race_parts.h"

namespace velbrix::datagen::race {

namespace {

// PaintCar uses the body to choose a painter: Roadster, Pickup and Van each have their own,
// BoxTruck, Bus, Tanker and Military go to PaintLorry, and the rest are passenger cars whose
// proportions PaintPassengerCar picks by body.
enum class Body {
  Racer,
  Sedan,
  Hatch,
  Sports,
  Wagon,
  Pickup,
  Van,
  Coupe,
  Compact,
  Roadster,
  Taxi,
  Muscle,
  Suv,
  BoxTruck,
  Bus,
  Tanker,
  Military,
};

// w and h become the picture size in pixels. What accent paints depends on the painter: stripes,
// seats, cargo, side stripes, a bus roof or a lorry's load.
struct CarDesign {
  int w, h;
  Body body;
  Rgb paint;
  Rgb accent;  // stripes, second colour, cargo
  uint32_t seed;
};

// Top and bottom colours of every glass gradient.
const Rgb kGlassTop = Hex(0x9cc3e0);
const Rgb kGlassBottom = Hex(0x142231);
const Rgb kTyre = Hex(0x1b1c1f);
const Rgb kOutline = Hex(0x0d0e11);

// Tread bars run every 2.5 px from 2 px below the tyre's top, stopping 1 px short of its bottom.
// For a 12 px tyre they fall at 2, 4.5, 7 and 9.5, four bars filled in one pass.
void Wheel(cairo_t* cr, double x, double y, double w, double h) {
  RoundedRect(cr, x, y, w, h, 1.5);
  SetColour(cr, kTyre);
  cairo_fill_preserve(cr);
  SetColour(cr, kOutline);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  // Tread.
  cairo_set_source_rgb(cr, 0.22, 0.23, 0.25);
  for (double ty = y + 2; ty < y + h - 1; ty += 2.5) {
    cairo_rectangle(cr, x + 1, ty, w - 2, 1);
  }
  cairo_fill(cr);
}

// The outline of a car body of w x h seen from above, narrowed at the nose by `nose` and at
// the tail by `tail`, with corner radii `rf` (front) and `rr` (rear).
void BodyPath(cairo_t* cr, double l, double t, double r, double b, double nose, double tail,
              double rf, double rr) {
  // Starts a fresh path and goes clockwise from the left front corner. The sides are straight and
  // full width from 30% of the height down to 25% above the bottom. Towards the nose and tail they
  // draw in by nose and tail.
  const double h = b - t;
  cairo_new_path(cr);
  cairo_move_to(cr, l + nose, t + rf);
  cairo_curve_to(cr, l + nose, t + rf * 0.35, l + nose + rf * 0.35, t, l + nose + rf, t);
  cairo_line_to(cr, r - nose - rf, t);
  cairo_curve_to(cr, r - nose - rf * 0.35, t, r - nose, t + rf * 0.35, r - nose, t + rf);
  cairo_curve_to(cr, r - nose * 0.2, t + rf + h * 0.08, r, t + h * 0.18, r, t + h * 0.3);
  cairo_line_to(cr, r, b - h * 0.25);
  cairo_curve_to(cr, r, b - h * 0.12, r - tail, b - rr - 2, r - tail, b - rr);
  cairo_curve_to(cr, r - tail, b - rr * 0.35, r - tail - rr * 0.35, b, r - tail - rr, b);
  cairo_line_to(cr, l + tail + rr, b);
  cairo_curve_to(cr, l + tail + rr * 0.35, b, l + tail, b - rr * 0.35, l + tail, b - rr);
  cairo_curve_to(cr, l + tail, b - rr - 2, l, b - h * 0.12, l, b - h * 0.25);
  cairo_line_to(cr, l, t + h * 0.3);
  cairo_curve_to(cr, l, t + h * 0.18, l + nose * 0.2, t + rf + h * 0.08, l + nose, t + rf);
  cairo_close_path(cr);
}

// Fills and outlines the current body path in a paint that looks curved and glossy.
void PaintBody(cairo_t* cr, double l, double t, double r, double b, const Rgb& paint) {
  // FillRound fills the body path and keeps it, so the shading and outline below reuse the same
  // outline.
  FillRound(cr, l, r - l, paint, 0.5);
  // Darker towards the nose and the tail.
  cairo_pattern_t* p = cairo_pattern_create_linear(0, t, 0, b);
  cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, 0.28);
  cairo_pattern_add_color_stop_rgba(p, 0.12, 0, 0, 0, 0);
  cairo_pattern_add_color_stop_rgba(p, 0.88, 0, 0, 0, 0);
  cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, 0.3);
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  SetColour(cr, kOutline);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
}

// darken is negated for Shade, so a positive value darkens both ends of the gradient. The final
// stroke uses up the path.
void GlassFill(cairo_t* cr, double top, double bottom, double darken = 0) {
  cairo_pattern_t* p = cairo_pattern_create_linear(0, top, 0, bottom);
  AddStop(p, 0, Shade(kGlassTop, -darken));
  AddStop(p, 1, Shade(kGlassBottom, -darken));
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  cairo_set_source_rgb(cr, 0.05, 0.06, 0.08);
  cairo_set_line_width(cr, 0.8);
  cairo_stroke(cr);
}

// A glint across a pane between rows y0 and y1.
void Glint(cairo_t* cr, double cx, double halfWidth, double y0, double y1) {
  // A four-sided streak whose top edge lies further right than its bottom edge, so it leans to the
  // right going up. It is 55% white.
  cairo_move_to(cr, cx - halfWidth * 0.7, y1);
  cairo_line_to(cr, cx - halfWidth * 0.15, y0);
  cairo_line_to(cr, cx + halfWidth * 0.12, y0);
  cairo_line_to(cr, cx - halfWidth * 0.35, y1);
  cairo_close_path(cr);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.55);
  cairo_fill(cr);
}

// All rows are y positions from the top of the picture, in order ws0 < ws1 < rf1 < rw1. The widths
// are half widths measured from the centre line.
struct Cabin {
  double ws0, ws1;  // windscreen: front edge, roof edge
  double rf1;       // roof ends
  double rw1;       // rear window ends
  double front;     // half width at the windscreen's front edge
  double roof;      // half width of the roof
  double rear;      // half width at the rear window's back edge
};

// Windscreen, side windows, roof and rear window of a closed car.
void PaintCabin(cairo_t* cr, double cx, const Cabin& c, const Rgb& roofPaint, bool pillars) {
  // The side windows sit 0.5 px outside the wider of the front and rear half widths. For the racer
  // (w 40) these are 13.6 and 12, so side = 14.1.
  const double side = std::max(c.front, c.rear) + 0.5;
  // The whole glasshouse in glass first.
  cairo_move_to(cr, cx - c.front, c.ws0);
  cairo_curve_to(cr, cx - c.front * 0.4, c.ws0 - 1.5, cx + c.front * 0.4, c.ws0 - 1.5, cx + c.front,
                 c.ws0);
  cairo_line_to(cr, cx + side, c.ws1 + 2);
  cairo_line_to(cr, cx + side, c.rf1 - 1);
  cairo_line_to(cr, cx + c.rear, c.rw1);
  cairo_curve_to(cr, cx + c.rear * 0.4, c.rw1 + 1, cx - c.rear * 0.4, c.rw1 + 1, cx - c.rear,
                 c.rw1);
  cairo_line_to(cr, cx - side, c.rf1 - 1);
  cairo_line_to(cr, cx - side, c.ws1 + 2);
  cairo_close_path(cr);
  // The gradient spans the whole glasshouse, from ws0 down to rw1.
  GlassFill(cr, c.ws0, c.rw1);
  cairo_new_path(cr);
  Glint(cr, cx, c.front, c.ws0 + 1, c.ws1 - 1);
  // The roof on top.
  RoundedRect(cr, cx - c.roof, c.ws1, c.roof * 2, c.rf1 - c.ws1, 2.5);
  FillRound(cr, cx - c.roof, c.roof * 2, Shade(roofPaint, 0.08), 0.35);
  SetColour(cr, Shade(roofPaint, -0.6));
  cairo_set_line_width(cr, 0.8);
  cairo_stroke(cr);
  if (pillars) {
    // B pillars across the side windows.
    const double py = c.ws1 + (c.rf1 - c.ws1) * 0.55;
    cairo_rectangle(cr, cx - side, py, side - c.roof, 1.6);
    cairo_rectangle(cr, cx + c.roof, py, side - c.roof, 1.6);
    SetColour(cr, Shade(roofPaint, -0.35));
    cairo_fill(cr);
  }
}

void Lights(cairo_t* cr, double l, double r, double t, double b, double nose, double tail,
            bool round) {
  // A lamp is 16% of the body width but at least 3 px. With r - l = 35 that gives 5.6 px.
  const double lw = std::max(3.0, (r - l) * 0.16);
  for (int side = 0; side < 2; ++side) {
    // Headlamps sit 2 px inside the narrowed nose and tail lamps 1.5 px inside the narrowed tail,
    // mirrored for the right side.
    const double hx = side == 0 ? l + nose + 2 : r - nose - 2 - lw;
    if (round) {
      // A round lamp is a circle of diameter lw centred 4 px below the top.
      cairo_arc(cr, hx + lw / 2, t + 4, lw / 2, 0, 2 * M_PI);
    } else {
      RoundedRect(cr, hx, t + 1.5, lw, 3, 1);
    }
    SetColour(cr, Hex(0xfff6c8));
    cairo_fill_preserve(cr);
    SetColour(cr, Hex(0x3a3a30));
    cairo_set_line_width(cr, 0.7);
    cairo_stroke(cr);
    const double tx = side == 0 ? l + tail + 1.5 : r - tail - 1.5 - lw;
    RoundedRect(cr, tx, b - 4, lw, 2.6, 0.8);
    SetColour(cr, Hex(0xd01818));
    cairo_fill_preserve(cr);
    SetColour(cr, Hex(0x400808));
    cairo_stroke(cr);
  }
}

void Mirrors(cairo_t* cr, double l, double r, double y, const Rgb& paint) {
  for (int side = 0; side < 2; ++side) {
    // The left mirror spans l-2 to l+1 and the right one r-1 to r+2. Each overlaps the body by 1
    // px and sticks out 2 px.
    const double x = side == 0 ? l - 2 : r - 1;
    RoundedRect(cr, x, y, 3, 2.5, 1);
    SetColour(cr, paint);
    cairo_fill_preserve(cr);
    SetColour(cr, kOutline);
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
  }
}

void Stripes(cairo_t* cr, double cx, double t, double b, double width, double gap,
             const Rgb& colour) {
  // Two bands of the given width, one on each side of a central gap.
  cairo_rectangle(cr, cx - gap / 2 - width, t, width, b - t);
  cairo_rectangle(cr, cx + gap / 2, t, width, b - t);
  SetColour(cr, colour);
  cairo_fill(cr);
}

// A closed passenger car: sedans, coupes, hatchbacks, estates, sports cars.
void PaintPassengerCar(cairo_t* cr, const CarDesign& d) {
  const double w = d.w, h = d.h, cx = w / 2;
  // The body is inset 2.5 px from each side so the 4.5 px tyres at x 0.5 show outside it, and 1 px
  // from the top and bottom.
  const double l = 2.5, r = w - 2.5, t = 1, b = h - 1;
  // Defaults for bodies that don't override them: Sedan, Taxi and Wagon.
  double nose = 1.5, tail = 1, rf = 7, rr = 5;
  Cabin c{};
  bool stripes = false, spoiler = false, roundLights = false, roofRack = false;
  Rgb roofPaint = d.paint;
  switch (d.body) {
    case Body::Racer:
      nose = 4, tail = 1.5, rf = 9, rr = 5;
      // Cabin values are ws0, ws1, rf1 and rw1 as fractions of the height, then the front, roof
      // and rear half widths as fractions of the width. For a 40 x 72 racer the rows are 25.9,
      // 32.4, 45.4 and 51.8.
      c = {0.36 * h, 0.45 * h, 0.63 * h, 0.72 * h, w * 0.34, w * 0.27, w * 0.3};
      stripes = spoiler = true;
      break;
    case Body::Sports:
      nose = 4, tail = 2, rf = 10, rr = 6;
      c = {0.37 * h, 0.47 * h, 0.62 * h, 0.71 * h, w * 0.33, w * 0.27, w * 0.29};
      stripes = spoiler = true;
      break;
    case Body::Sedan:
    case Body::Taxi:
      c = {0.27 * h, 0.37 * h, 0.64 * h, 0.74 * h, w * 0.36, w * 0.3, w * 0.34};
      break;
    case Body::Hatch:
      rf = 8, rr = 6;
      c = {0.25 * h, 0.36 * h, 0.8 * h, 0.9 * h, w * 0.36, w * 0.31, w * 0.33};
      roundLights = true;
      break;
    case Body::Compact:
      nose = 3, tail = 3, rf = 13, rr = 11;
      c = {0.28 * h, 0.39 * h, 0.66 * h, 0.76 * h, w * 0.33, w * 0.28, w * 0.3};
      roundLights = true;
      break;
    case Body::Wagon:
      c = {0.26 * h, 0.35 * h, 0.86 * h, 0.93 * h, w * 0.36, w * 0.31, w * 0.33};
      roofRack = true;
      break;
    case Body::Coupe:
      nose = 2.5, rf = 9, rr = 7;
      c = {0.32 * h, 0.43 * h, 0.6 * h, 0.75 * h, w * 0.34, w * 0.27, w * 0.3};
      break;
    case Body::Muscle:
      nose = 1, tail = 1, rf = 5, rr = 4;
      c = {0.36 * h, 0.45 * h, 0.66 * h, 0.75 * h, w * 0.35, w * 0.29, w * 0.33};
      stripes = true;
      break;
    case Body::Suv:
      rf = 6, rr = 4;
      c = {0.22 * h, 0.31 * h, 0.86 * h, 0.92 * h, w * 0.38, w * 0.34, w * 0.36};
      roofRack = true;
      break;
    default:
      // Same cabin as Sedan and Taxi.
      c = {0.27 * h, 0.37 * h, 0.64 * h, 0.74 * h, w * 0.36, w * 0.3, w * 0.34};
      break;
  }
  if (d.body == Body::Taxi) roofPaint = d.paint;

  // Tyres peek out under the body.
  const double tw = 4.5, th = std::round(h * 0.17);
  for (double ay : {h * 0.22, h * 0.78}) {
    Wheel(cr, 0.5, ay - th / 2, tw, th);
    Wheel(cr, w - 0.5 - tw, ay - th / 2, tw, th);
  }
  BodyPath(cr, l, t, r, b, nose, tail, rf, rr);
  PaintBody(cr, l, t, r, b, d.paint);
  cairo_new_path(cr);

  // Bonnet and boot panel lines.
  cairo_set_line_width(cr, 0.8);
  SetColour(cr, Shade(d.paint, -0.35));
  // The bonnet line sits 2.5 px ahead of the windscreen and bows forward to match it.
  cairo_move_to(cr, l + nose + 3, c.ws0 - 2.5);
  cairo_curve_to(cr, cx - 4, c.ws0 - 4, cx + 4, c.ws0 - 4, r - nose - 3, c.ws0 - 2.5);
  cairo_stroke(cr);
  // The boot line is drawn only when the rear window ends before 85% of the height. Hatch (0.9),
  // Wagon and Suv (0.86) have rear windows reaching the tail and get none.
  if (c.rw1 < h * 0.85) {
    cairo_move_to(cr, l + tail + 3, c.rw1 + 2.5);
    cairo_line_to(cr, r - tail - 3, c.rw1 + 2.5);
    cairo_stroke(cr);
  }
  if (stripes) {
    // A stripe is 8% of the width but at least 2.5 px, with a gap of 0.6 of that. At w = 40 this
    // gives 3.2 px stripes 1.92 px apart.
    const double sw = std::max(2.5, w * 0.08);
    Stripes(cr, cx, t + 2, b - 1, sw, sw * 0.6, d.accent);
    cairo_set_line_width(cr, 0.6);
    SetColour(cr, Shade(d.accent, -0.45));
    // These four x values are the outer and inner edges of both stripes, where the dark pinstripes
    // run.
    for (double sx : {cx - sw * 0.3 - sw, cx - sw * 0.3, cx + sw * 0.3, cx + sw * 0.3 + sw}) {
      cairo_move_to(cr, sx, t + 2);
      cairo_line_to(cr, sx, b - 1);
    }
    cairo_stroke(cr);
  }
  if (d.body == Body::Muscle) {
    // Bonnet scoop.
    RoundedRect(cr, cx - 4, c.ws0 * 0.42, 8, c.ws0 * 0.35, 2);
    SetColour(cr, Hex(0x15161a));
    cairo_fill_preserve(cr);
    SetColour(cr, Hex(0x555860));
    cairo_stroke(cr);
  }
  if (d.body == Body::Racer || d.body == Body::Sports) {
    // Side air intakes.
    for (int side = 0; side < 2; ++side) {
      // The intakes are 3 px slots on each flank, level with the end of the roof.
      const double x = side == 0 ? l + 1.5 : r - 4.5;
      RoundedRect(cr, x, c.rf1 - 5, 3, 7, 1);
      SetColour(cr, Hex(0x141518));
      cairo_fill(cr);
    }
  }

  // The cabin is painted after the bonnet and body stripes and covers them. Racer and Sports go
  // without B pillars.
  PaintCabin(cr, cx, c, roofPaint, d.body != Body::Racer && d.body != Body::Sports);
  if (stripes) {
    // The roof fill covered the stripes, so they are painted again over the roof alone, from
    // ws1+0.5 to rf1-0.5.
    const double sw = std::max(2.5, w * 0.08);
    Stripes(cr, cx, c.ws1 + 0.5, c.rf1 - 0.5, sw, sw * 0.6, d.accent);
  }
  if (roofRack) {
    cairo_set_line_width(cr, 1.2);
    SetColour(cr, Hex(0x2a2c30));
    // Two rails 2 px inside the roof edges, then cross bars every 7 px between them.
    for (double rx : {cx - c.roof + 2, cx + c.roof - 2}) {
      cairo_move_to(cr, rx, c.ws1 + 3);
      cairo_line_to(cr, rx, c.rf1 - 3);
    }
    cairo_stroke(cr);
    cairo_set_line_width(cr, 1);
    for (double ry = c.ws1 + 6; ry < c.rf1 - 4; ry += 7) {
      cairo_move_to(cr, cx - c.roof + 2, ry);
      cairo_line_to(cr, cx + c.roof - 2, ry);
    }
    cairo_stroke(cr);
  }
  if (d.body == Body::Taxi) {
    // Chequered band along the doors and the roof sign.
    for (int side = 0; side < 2; ++side) {
      const double x = side == 0 ? l + 0.8 : r - 3.3;
      // Eight 1.25 x 2.5 squares per side, alternating between two columns to make a chequer. They
      // start 2 px below the windscreen and are filled together in one pass.
      for (int i = 0; i < 8; ++i) {
        cairo_rectangle(cr, x + (i % 2) * 1.25, c.ws0 + 2 + i * 2.5, 1.25, 2.5);
      }
    }
    SetColour(cr, Hex(0x121212));
    cairo_fill(cr);
    // The sign sits 30% of the way down the roof. It is 12 x 5 px with the label centred on cx.
    const double sy = c.ws1 + (c.rf1 - c.ws1) * 0.3;
    RoundedRect(cr, cx - 6, sy, 12, 5, 1);
    SetColour(cr, Hex(0xfdf6d0));
    cairo_fill_preserve(cr);
    SetColour(cr, kOutline);
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
    SetColour(cr, Hex(0x202020));
    StrokeLabel(cr, "TAXI", cx, sy + 1.2, 2.6, 0.55, Align::Centre);
  }
  if (d.body == Body::Suv) {
    // Spare wheel on the tailgate.
    cairo_arc(cr, cx, b - 4.5, 5.5, 0, 2 * M_PI);
    SetColour(cr, kTyre);
    cairo_fill_preserve(cr);
    SetColour(cr, kOutline);
    cairo_stroke(cr);
    cairo_arc(cr, cx, b - 4.5, 2.5, 0, 2 * M_PI);
    SetColour(cr, Hex(0x8a8f96));
    cairo_fill(cr);
  }
  if (spoiler) {
    // The wing sits 10% of the height above the bottom and spans almost the full width. The
    // racer's is a darker shade of its paint, the sports car's dark grey.
    const double sy = b - h * 0.1;
    RoundedRect(cr, l + 1, sy, r - l - 2, 4, 1.5);
    FillRoundVertical(cr, sy, 4, d.body == Body::Racer ? Shade(d.paint, -0.2) : Hex(0x2a2b30), 0.5);
    SetColour(cr, kOutline);
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
  }
  // Lamps and mirrors come last so nothing painted earlier covers them.
  Lights(cr, l, r, t, b, nose, tail, roundLights);
  Mirrors(cr, l, r, c.ws0 + 1, d.paint);
}

// An open two-seater.
void PaintRoadster(cairo_t* cr, const CarDesign& d) {
  const double w = d.w, h = d.h, cx = w / 2;
  const double l = 2.5, r = w - 2.5, t = 1, b = h - 1;
  const double tw = 4.5, th = std::round(h * 0.17);
  for (double ay : {h * 0.22, h * 0.78}) {
    Wheel(cr, 0.5, ay - th / 2, tw, th);
    Wheel(cr, w - 0.5 - tw, ay - th / 2, tw, th);
  }
  // Fixed body proportions. The nose 3.5 and tail 2 are passed to Lights too, so the lamps follow
  // the same insets.
  BodyPath(cr, l, t, r, b, 3.5, 2, 10, 7);
  PaintBody(cr, l, t, r, b, d.paint);
  cairo_new_path(cr);
  // Windscreen frame.
  const double ws = h * 0.38;
  cairo_move_to(cr, cx - w * 0.36, ws + 2);
  cairo_curve_to(cr, cx - 5, ws - 2, cx + 5, ws - 2, cx + w * 0.36, ws + 2);
  cairo_set_line_width(cr, 3);
  SetColour(cr, Hex(0x9cc3e0));
  cairo_stroke_preserve(cr);
  cairo_set_line_width(cr, 1);
  SetColour(cr, Hex(0x30363c));
  cairo_stroke(cr);
  // Cockpit tub with seats.
  RoundedRect(cr, cx - w * 0.33, ws + 3, w * 0.66, h * 0.3, 4);
  SetColour(cr, Hex(0x2b2826));
  cairo_fill_preserve(cr);
  SetColour(cr, kOutline);
  cairo_stroke(cr);
  for (int side = 0; side < 2; ++side) {
    const double sx = side == 0 ? cx - w * 0.28 : cx + 1.5;
    RoundedRect(cr, sx, ws + 8, w * 0.26, h * 0.18, 2.5);
    FillRound(cr, sx, w * 0.26, d.accent, 0.4);
    SetColour(cr, Shade(d.accent, -0.6));
    cairo_stroke(cr);
  }
  // Steering wheel.
  cairo_arc(cr, cx - w * 0.15, ws + 6.5, 2.6, 0, 2 * M_PI);
  cairo_set_line_width(cr, 1.2);
  SetColour(cr, Hex(0x101010));
  cairo_stroke(cr);
  // Roll hoops.
  for (int side = 0; side < 2; ++side) {
    const double sx = side == 0 ? cx - w * 0.17 : cx + w * 0.17;
    // Angles pi to 2pi draw the upper half of a radius 3 circle. The hoops sit 2 px behind the
    // tub's back edge at ws+3+0.3h.
    cairo_arc(cr, sx, ws + 5 + h * 0.3, 3, M_PI, 2 * M_PI);
  }
  cairo_set_line_width(cr, 1.6);
  SetColour(cr, Hex(0xc8ccd2));
  cairo_stroke(cr);
  Lights(cr, l, r, t, b, 3.5, 2, true);
  Mirrors(cr, l, r, ws + 1, d.paint);
}

// A pickup: cab in front, open load bed behind.
void PaintPickup(cairo_t* cr, const CarDesign& d) {
  const double w = d.w, h = d.h, cx = w / 2;
  const double l = 2.5, r = w - 2.5, t = 1, b = h - 1;
  // Pickup tyres are 5 px wide and 15% of the height, with axles at 18% and 80%.
  const double tw = 5, th = std::round(h * 0.15);
  for (double ay : {h * 0.18, h * 0.8}) {
    Wheel(cr, 0.5, ay - th / 2, tw, th);
    Wheel(cr, w - 0.5 - tw, ay - th / 2, tw, th);
  }
  BodyPath(cr, l, t, r, b, 1, 0.5, 5, 2);
  PaintBody(cr, l, t, r, b, d.paint);
  cairo_new_path(cr);
  // The cab's glass and roof end by 47% of the height, and the load bed starts at 50%.
  Cabin c{0.2 * h, 0.28 * h, 0.44 * h, 0.47 * h, w * 0.37, w * 0.33, w * 0.36};
  PaintCabin(cr, cx, c, d.paint, false);
  // Load bed.
  const double by = 0.5 * h;
  // The bed is inset 3 px at each side and stops 4 px above the bottom. Its ribs fall every 4 px
  // from l+6.
  cairo_rectangle(cr, l + 3, by, r - l - 6, b - by - 4);
  SetColour(cr, Hex(0x2e2a26));
  cairo_fill_preserve(cr);
  SetColour(cr, kOutline);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  cairo_set_line_width(cr, 1);
  SetColour(cr, Hex(0x46403a));
  for (double rx = l + 6; rx < r - 5; rx += 4) {
    cairo_move_to(cr, rx, by + 1);
    cairo_line_to(cr, rx, b - 6);
  }
  cairo_stroke(cr);
  // Cargo: a tarpaulin-covered crate.
  RoundedRect(cr, cx - w * 0.22, by + h * 0.08, w * 0.44, h * 0.2, 2);
  FillRound(cr, cx - w * 0.22, w * 0.44, d.accent, 0.4);
  SetColour(cr, Shade(d.accent, -0.6));
  cairo_stroke(cr);
  cairo_move_to(cr, cx - w * 0.22, by + h * 0.13);
  cairo_line_to(cr, cx + w * 0.22, by + h * 0.23);
  cairo_move_to(cr, cx + w * 0.22, by + h * 0.13);
  cairo_line_to(cr, cx - w * 0.22, by + h * 0.23);
  cairo_stroke(cr);
  Lights(cr, l, r, t, b, 1, 0.5, false);
  Mirrors(cr, l, r, c.ws0 + 1, d.paint);
}

// A van: short bonnet, long flat ribbed roof.
void PaintVan(cairo_t* cr, const CarDesign& d) {
  const double w = d.w, h = d.h, cx = w / 2;
  const double l = 2.5, r = w - 2.5, t = 1, b = h - 1;
  const double tw = 5, th = std::round(h * 0.14);
  for (double ay : {h * 0.16, h * 0.8}) {
    Wheel(cr, 0.5, ay - th / 2, tw, th);
    Wheel(cr, w - 0.5 - tw, ay - th / 2, tw, th);
  }
  BodyPath(cr, l, t, r, b, 2, 0.5, 7, 2.5);
  PaintBody(cr, l, t, r, b, d.paint);
  cairo_new_path(cr);
  // Only ws0, ws1, front and roof are read below. The roof itself runs from ws1 to 2 px above the
  // bottom.
  Cabin c{0.11 * h, 0.2 * h, 0.97 * h, 0.975 * h, w * 0.38, w * 0.37, w * 0.37};
  // Windscreen only: the roof runs to the back.
  cairo_move_to(cr, cx - c.front, c.ws0);
  cairo_curve_to(cr, cx - 5, c.ws0 - 1.5, cx + 5, c.ws0 - 1.5, cx + c.front, c.ws0);
  cairo_line_to(cr, cx + c.front + 0.5, c.ws1 + 1);
  cairo_line_to(cr, cx - c.front - 0.5, c.ws1 + 1);
  cairo_close_path(cr);
  GlassFill(cr, c.ws0, c.ws1);
  cairo_new_path(cr);
  Glint(cr, cx, c.front, c.ws0 + 1, c.ws1);
  RoundedRect(cr, cx - c.roof, c.ws1, c.roof * 2, b - c.ws1 - 2, 2);
  FillRound(cr, cx - c.roof, c.roof * 2, Shade(d.paint, 0.06), 0.3);
  SetColour(cr, Shade(d.paint, -0.5));
  cairo_set_line_width(cr, 0.8);
  cairo_stroke(cr);
  // Roof ribs and a company stripe.
  for (double ry = c.ws1 + 8; ry < b - 6; ry += 6) {
    cairo_move_to(cr, cx - c.roof + 1.5, ry);
    cairo_line_to(cr, cx + c.roof - 1.5, ry);
  }
  SetColour(cr, Shade(d.paint, -0.22));
  cairo_stroke(cr);
  // Accent stripes down both flanks, from 4 px behind the screen to 8 px above the bottom.
  cairo_rectangle(cr, l + 0.5, c.ws1 + 4, 2.5, b - c.ws1 - 12);
  cairo_rectangle(cr, r - 3, c.ws1 + 4, 2.5, b - c.ws1 - 12);
  SetColour(cr, d.accent);
  cairo_fill(cr);
  // Roof vent.
  RoundedRect(cr, cx - 4, h * 0.45, 8, 8, 1.5);
  FillRound(cr, cx - 4, 8, Hex(0x9aa0a8), 0.4);
  SetColour(cr, kOutline);
  cairo_stroke(cr);
  Lights(cr, l, r, t, b, 2, 0.5, false);
  Mirrors(cr, l, r, c.ws0 + 1, d.paint);
}

// Lorries: cab in front, then a box, a tank or a canvas-covered load bay on twin rear axles.
void PaintLorry(cairo_t* cr, const CarDesign& d) {
  const double w = d.w, h = d.h, cx = w / 2;
  const double l = 2.5, r = w - 2.5, t = 1, b = h - 1;
  // Cab length: 24% of the height, rounded (118 gives 28). A bus takes the full height as one
  // body.
  const double cabEnd = d.body == Body::Bus ? h : std::round(h * 0.24);
  // Lorry tyres are a fixed 14 px long whatever the picture height.
  const double tw = 5, th = 14;
  // Front axle and twin rear axles.
  Wheel(cr, 0.5, cabEnd * 0.45 - th / 2, tw, th);
  Wheel(cr, w - 0.5 - tw, cabEnd * 0.45 - th / 2, tw, th);
  if (d.body != Body::Bus) {
    // Lorries get twin rear axles at 72% and 86% of the height. The bus gets a single rear axle at
    // 80%.
    for (double ay : {h * 0.72, h * 0.86}) {
      Wheel(cr, 0.5, ay - th / 2, tw, th);
      Wheel(cr, w - 0.5 - tw, ay - th / 2, tw, th);
    }
  } else {
    Wheel(cr, 0.5, h * 0.8 - th / 2, tw, th);
    Wheel(cr, w - 0.5 - tw, h * 0.8 - th / 2, tw, th);
  }

  if (d.body == Body::Bus) {
    BodyPath(cr, l, t, r, b, 1, 1, 6, 4);
    PaintBody(cr, l, t, r, b, d.paint);
    cairo_new_path(cr);
    // Windscreen.
    cairo_move_to(cr, l + 3, t + 3);
    cairo_line_to(cr, r - 3, t + 3);
    cairo_line_to(cr, r - 3, t + 9);
    cairo_line_to(cr, l + 3, t + 9);
    cairo_close_path(cr);
    GlassFill(cr, t + 3, t + 9);
    cairo_new_path(cr);
    Glint(cr, cx, w * 0.4, t + 3.5, t + 8.5);
    // Side windows with pillars.
    for (int side = 0; side < 2; ++side) {
      const double x = side == 0 ? l + 1 : r - 5;
      // Each side window is a 4 px strip from t+12 to 10 px above the bottom. Pillars every 11 px
      // are then painted over the glass in the body colour.
      cairo_rectangle(cr, x, t + 12, 4, b - t - 22);
      GlassFill(cr, t + 12, b);
      cairo_new_path(cr);
      for (double py = t + 20; py < b - 12; py += 11)
        cairo_rectangle(cr, x, py, 4, 2);
      SetColour(cr, d.paint);
      cairo_fill(cr);
    }
    // Roof: white with air-conditioning units and hatches.
    RoundedRect(cr, l + 5.5, t + 11, r - l - 11, b - t - 16, 2);
    FillRound(cr, l + 5.5, r - l - 11, d.accent, 0.3);
    SetColour(cr, Shade(d.accent, -0.5));
    cairo_stroke(cr);
    // Air-conditioning units at 20% and 62% of the length, with grille lines every 2.5 px. Hatches
    // follow at 42% and 85%.
    for (double uy : {h * 0.2, h * 0.62}) {
      RoundedRect(cr, cx - 9, uy, 18, 14, 2);
      FillRound(cr, cx - 9, 18, Hex(0xaeb4bc), 0.45);
      SetColour(cr, kOutline);
      cairo_stroke(cr);
      SetColour(cr, Hex(0x4a4f56));
      for (double gy = uy + 3; gy < uy + 12; gy += 2.5) {
        cairo_move_to(cr, cx - 6, gy);
        cairo_line_to(cr, cx + 6, gy);
      }
      cairo_stroke(cr);
    }
    for (double hy : {h * 0.42, h * 0.85}) {
      cairo_rectangle(cr, cx - 4, hy, 8, 6);
      SetColour(cr, Hex(0x6f757d));
      cairo_fill_preserve(cr);
      SetColour(cr, kOutline);
      cairo_stroke(cr);
    }
    Lights(cr, l, r, t, b, 1, 1, false);
    Mirrors(cr, l, r, t + 6, d.paint);
    // The bus is complete here. The rest of the function draws the cab-and-load lorries.
    return;
  }

  // Load first, then the cab over its front.
  const double ly = cabEnd + 3;
  if (d.body == Body::BoxTruck) {
    RoundedRect(cr, l, ly, r - l, b - ly, 1.5);
    FillRound(cr, l, r - l, d.accent, 0.35);
    SetColour(cr, kOutline);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    SetColour(cr, Shade(d.accent, -0.2));
    for (double ry = ly + 6; ry < b - 3; ry += 6) {
      cairo_move_to(cr, l + 1.5, ry);
      cairo_line_to(cr, r - 1.5, ry);
    }
    cairo_stroke(cr);
    // Company colours along the roof edges.
    cairo_rectangle(cr, l + 1, ly + 2, 3, b - ly - 5);
    cairo_rectangle(cr, r - 4, ly + 2, 3, b - ly - 5);
    SetColour(cr, d.paint);
    cairo_fill(cr);
  } else if (d.body == Body::Tanker) {
    // The dark chassis frame comes first. Then the tank, whose corner radius is half its width so
    // its sides are fully round.
    cairo_rectangle(cr, l + 2, ly, r - l - 4, b - ly);
    SetColour(cr, Hex(0x2a2c30));
    cairo_fill(cr);
    RoundedRect(cr, l, ly + 1, r - l, b - ly - 2, (r - l) / 2);
    FillRound(cr, l, r - l, d.accent, 0.6);
    SetColour(cr, kOutline);
    cairo_stroke(cr);
    // Catwalk and hatches.
    cairo_rectangle(cr, cx - 2.5, ly + 8, 5, b - ly - 16);
    SetColour(cr, Hex(0x3a3d42));
    cairo_fill(cr);
    SetColour(cr, Hex(0x70757c));
    for (double gy = ly + 9; gy < b - 8; gy += 2) {
      cairo_move_to(cr, cx - 2.5, gy + 0.5);
      cairo_line_to(cr, cx + 2.5, gy + 0.5);
    }
    cairo_set_line_width(cr, 0.6);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 1);
    // Hatches every 24 px from ly+14. Each circle is filled by FillRound with a gradient across
    // its 10 px width.
    for (double hy = ly + 14; hy < b - 10; hy += 24) {
      cairo_arc(cr, cx, hy, 5, 0, 2 * M_PI);
      FillRound(cr, cx - 5, 10, Hex(0xc9ced4), 0.5);
      SetColour(cr, kOutline);
      cairo_stroke(cr);
    }
    // Hazard placard at the back.
    cairo_rectangle(cr, cx - 4, b - 7, 8, 5);
    SetColour(cr, Hex(0xf0a020));
    cairo_fill_preserve(cr);
    SetColour(cr, kOutline);
    cairo_stroke(cr);
  } else {
    // Military: canvas cover over hoops, tied down at the sides.
    RoundedRect(cr, l, ly, r - l, b - ly, 3);
    FillRound(cr, l, r - l, d.accent, 0.45);
    SetColour(cr, kOutline);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 2);
    SetColour(cr, Shade(d.accent, -0.3));
    // Dark hoops every 10 px from ly+8. The lighter tie lines are offset 4 px ahead of them and
    // stop 2 px further in at each side.
    for (double ry = ly + 8; ry < b - 4; ry += 10) {
      cairo_move_to(cr, l + 1, ry);
      cairo_curve_to(cr, cx - 6, ry - 2, cx + 6, ry - 2, r - 1, ry);
    }
    cairo_stroke(cr);
    cairo_set_line_width(cr, 1);
    SetColour(cr, Shade(d.accent, 0.2));
    for (double ry = ly + 4; ry < b - 4; ry += 10) {
      cairo_move_to(cr, l + 3, ry);
      cairo_curve_to(cr, cx - 6, ry - 2, cx + 6, ry - 2, r - 3, ry);
    }
    cairo_stroke(cr);
    // A white star on the cover.
    cairo_save(cr);
    cairo_translate(cr, cx, ly + (b - ly) * 0.5);
    cairo_move_to(cr, 0, -6);
    // Ten points, starting at the top and stepping pi/5. Odd points use the inner radius 2.5 and
    // even points the outer radius 6, which makes a five-pointed star.
    for (int i = 1; i < 10; ++i) {
      const double a = -M_PI / 2 + i * M_PI / 5;
      const double rad = i % 2 ? 2.5 : 6;
      cairo_line_to(cr, rad * std::cos(a), rad * std::sin(a));
    }
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, 0.92, 0.92, 0.86);
    cairo_fill(cr);
    cairo_restore(cr);
  }
  // The cab.
  BodyPath(cr, l, t, r, cabEnd + 2, 1.5, 0, 6, 1.5);
  PaintBody(cr, l, t, r, cabEnd + 2, d.paint);
  cairo_new_path(cr);
  // The windscreen runs from 12% to 34% of the cab length below t: 4.4 to 10.5 for a 28 px cab.
  const double wsTop = t + cabEnd * 0.12, wsBottom = t + cabEnd * 0.34;
  if (d.body == Body::Military) {
    // Armoured slit windows.
    for (int i = 0; i < 2; ++i) {
      // Two 3 px slits, one on each side of the centre line, running from l+4 to cx-1.5 and from
      // cx+1.5 to r-4, with a 3 px gap between them.
      cairo_rectangle(cr, i == 0 ? l + 4 : cx + 1.5, wsTop + 1, cx - l - 5.5, 3);
    }
    SetColour(cr, Hex(0x10161c));
    cairo_fill(cr);
    // Rivets every 5 px along the rear edge of the cab.
    for (double rx = l + 3; rx < r - 2; rx += 5)
      Rivet(cr, rx, cabEnd - 2, 0.8);
  } else {
    cairo_move_to(cr, l + 3, wsTop);
    cairo_line_to(cr, r - 3, wsTop);
    cairo_line_to(cr, r - 4, wsBottom);
    cairo_line_to(cr, l + 4, wsBottom);
    cairo_close_path(cr);
    GlassFill(cr, wsTop, wsBottom);
    cairo_new_path(cr);
    Glint(cr, cx, w * 0.38, wsTop + 0.5, wsBottom - 0.5);
  }
  // Cab roof with its marker lights.
  RoundedRect(cr, l + 3, wsBottom + 1, r - l - 6, cabEnd - wsBottom - 3, 2);
  FillRound(cr, l + 3, r - l - 6, Shade(d.paint, 0.08), 0.35);
  SetColour(cr, Shade(d.paint, -0.55));
  cairo_set_line_width(cr, 0.8);
  cairo_stroke(cr);
  // Five marker lamps, from cx-8 to cx+8 in steps of 4. The 8.1 bound keeps the last one even if
  // the sum rounds just above 8.
  for (double mx = cx - 8; mx <= cx + 8.1; mx += 4) {
    cairo_rectangle(cr, mx - 1, wsBottom + 2, 2, 1.5);
  }
  SetColour(cr, Hex(0xffb020));
  cairo_fill(cr);
  // tail 0 matches the lorry's square rear. The tail lamps land at b-4, on the back of the load.
  Lights(cr, l, r, t, b, 1.5, 0, false);
  Mirrors(cr, l, r, wsTop + 2, d.paint);
}

// Chooses the painter for the body. Every passenger-car body falls through to PaintPassengerCar.
void PaintCar(cairo_t* cr, const CarDesign& d) {
  switch (d.body) {
    case Body::Roadster:
      PaintRoadster(cr, d);
      break;
    case Body::Pickup:
      PaintPickup(cr, d);
      break;
    case Body::Van:
      PaintVan(cr, d);
      break;
    case Body::BoxTruck:
    case Body::Bus:
    case Body::Tanker:
    case Body::Military:
      PaintLorry(cr, d);
      break;
    default:
      PaintPassengerCar(cr, d);
      break;
  }
}

// The picture is exactly the design's w x h.
RgbImage DrawCar(const CarDesign& d) {
  return DrawPicture(d.w, d.h, [&](cairo_t* cr) { PaintCar(cr, d); });
}

// The engine bonus overlay: an exposed supercharged engine over the rear half of a player car,
// with its exhausts where the flames come out.
RgbImage DrawEngine(const Rgb& colour) {
  // A 26 x 36 overlay. The bay is 21 x 31 from the top, and the exhausts run from y 12 to the
  // bottom edge, ending in dark holes centred at y 34.
  constexpr int kW = 26, kH = 36;
  return DrawPicture(kW, kH, [&](cairo_t* cr) {
    const double cx = kW / 2.0;
    // The open engine bay.
    RoundedRect(cr, cx - 10.5, 0, 21, 31, 3);
    SetColour(cr, Hex(0x18191c));
    cairo_fill_preserve(cr);
    SetColour(cr, kOutline);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    // Exhaust pipes along both sides, ending at the tail.
    for (double px : {cx - 8, cx + 8}) {
      RoundedRect(cr, px - 2, 12, 4, kH - 12, 1.5);
      FillRound(cr, px - 2, 4, Hex(0xc0c4ca), 0.55);
      SetColour(cr, kOutline);
      cairo_set_line_width(cr, 0.8);
      cairo_stroke(cr);
      cairo_arc(cr, px, kH - 2, 1.2, 0, 2 * M_PI);
      SetColour(cr, Hex(0x101010));
      cairo_fill(cr);
    }
    // Block and the coloured cam covers.
    RoundedRect(cr, cx - 7, 2, 14, 26, 2);
    FillRound(cr, cx - 7, 14, Hex(0x8d939b), 0.5);
    SetColour(cr, kOutline);
    cairo_stroke(cr);
    // The two cam covers are 4 px wide, centred 4.5 px either side of the centre line.
    for (double side : {-1.0, 1.0}) {
      const double x = cx + side * 4.5 - 2;
      RoundedRect(cr, x, 5, 4, 20, 1.5);
      FillRound(cr, x, 4, colour, 0.5);
      SetColour(cr, Shade(colour, -0.7));
      cairo_stroke(cr);
    }
    // Blower and its scoop.
    RoundedRect(cr, cx - 4.5, 0.5, 9, 12, 2);
    FillRound(cr, cx - 4.5, 9, Hex(0xd9dce0), 0.55);
    SetColour(cr, kOutline);
    cairo_stroke(cr);
    cairo_rectangle(cr, cx - 3, 2.5, 6, 3);
    SetColour(cr, Hex(0x141414));
    cairo_fill(cr);
    // Belt drive.
    cairo_arc(cr, cx, 20, 3, 0, 2 * M_PI);
    SetColour(cr, Hex(0x222326));
    cairo_fill_preserve(cr);
    SetColour(cr, Shade(colour, 0.2));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  });
}

// The progress marker: a tiny bright car.
RgbImage DrawSmallCar() {
  return DrawPicture(12, 18, [](cairo_t* cr) {
    // Two full-width bars at y 4 and 13 stand in for the axles. The 9 px body covers their middle,
    // leaving tyre ends showing at each side.
    for (double ay : {4.0, 13.0}) {
      cairo_rectangle(cr, 0, ay - 1.5, 12, 3.5);
    }
    SetColour(cr, kTyre);
    cairo_fill(cr);
    RoundedRect(cr, 1.5, 0.5, 9, 17, 3.5);
    FillRound(cr, 1.5, 9, Hex(0xf03030), 0.5);
    SetColour(cr, kOutline);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    cairo_move_to(cr, 3, 6);
    cairo_line_to(cr, 9, 6);
    cairo_line_to(cr, 8.5, 9);
    cairo_line_to(cr, 3.5, 9);
    cairo_close_path(cr);
    GlassFill(cr, 6, 9);
    cairo_new_path(cr);
    cairo_rectangle(cr, 5.2, 1, 1.6, 16);
    SetColour(cr, Hex(0xffffff));
    cairo_fill(cr);
  });
}

// The player's cars, 40 x 72: the mounts, flames and muzzle flashes are placed for that size.
const CarDesign kPlayerCars[] = {
    {kPlayerCarWidth, kPlayerCarHeight, Body::Racer, Hex(0xd42a22), Hex(0xf4f4f0), 1},
    {kPlayerCarWidth, kPlayerCarHeight, Body::Racer, Hex(0x2458d0), Hex(0xf0f0f4), 2},
    {kPlayerCarWidth, kPlayerCarHeight, Body::Racer, Hex(0x25a046), Hex(0xf6d43a), 3},
    {kPlayerCarWidth, kPlayerCarHeight, Body::Racer, Hex(0xf0c020), Hex(0x1c1c20), 4},
};

}  // namespace

void PaintPlayerCar(cairo_t* cr, int number) {
  // The number is clamped to 1..4 before it indexes the table: 0 or less gives car 1, and 5 or
  // more gives car 4.
  PaintCar(cr, kPlayerCars[std::clamp(number, 1, 4) - 1]);
}

// Order: Car1 to Car4, three engine overlays, two items for each of the 16 traffic models, the two
// parked cars, then SmallCar.
std::vector<TPictureCollectionItem> RaceCarImages() {
  std::vector<TPictureCollectionItem> items;
  int number = 0;
  for (const CarDesign& design : kPlayerCars)
    items.push_back(MakeItem("Car" + std::to_string(++number), DrawCar(design)));
  items.push_back(MakeItem("CarEngineBlue", DrawEngine(Hex(0x2f6ae0))));
  items.push_back(MakeItem("CarEngineRed", DrawEngine(Hex(0xe03024))));
  items.push_back(MakeItem("CarEngineYellow", DrawEngine(Hex(0xf2c81c))));

  // Traffic models 5 to 20: the light cars (10 hit points) are small, the 30-point ones big.
  const CarDesign traffic[] = {
      {42, 76, Body::Sedan, Hex(0x6f8fb8), Hex(0xffffff), 5},
      {38, 60, Body::Hatch, Hex(0xe07b24), Hex(0xffffff), 6},
      {42, 72, Body::Sports, Hex(0x8e3fb0), Hex(0xf0f0f0), 7},
      {42, 82, Body::Wagon, Hex(0x3f7a4a), Hex(0xffffff), 8},
      {44, 84, Body::Pickup, Hex(0xb5773f), Hex(0x5f6b3a), 9},
      {46, 88, Body::Van, Hex(0xe8e8e6), Hex(0x2a62c8), 10},
      {40, 72, Body::Coupe, Hex(0x26a3a0), Hex(0xffffff), 11},
      {38, 58, Body::Compact, Hex(0xa8c94a), Hex(0xffffff), 12},
      {40, 70, Body::Roadster, Hex(0xc0283a), Hex(0xc8a070), 13},
      {42, 78, Body::Taxi, Hex(0xf2c21d), Hex(0x111111), 14},
      {44, 80, Body::Muscle, Hex(0x2a2a30), Hex(0xeeeeee), 15},
      {46, 84, Body::Suv, Hex(0x27407a), Hex(0xffffff), 16},
      {50, 118, Body::BoxTruck, Hex(0x2f5fb0), Hex(0xdcdcd8), 17},
      {52, 130, Body::Bus, Hex(0x2d8a4e), Hex(0xeef0ea), 18},
      {50, 124, Body::Tanker, Hex(0xc8302a), Hex(0xb8bec6), 19},
      {50, 100, Body::Military, Hex(0x5a6b3a), Hex(0x6f7a48), 20},
  };
  // 16 is the size of the traffic table. The model numbers i+5 run from 5 to 20.
  for (int i = 0; i < 16; ++i) {
    // Each model is drawn once. The copy turned with Turned180 goes to the kind made with true,
    // the upright one to the kind made with false.
    const RgbImage picture = DrawCar(traffic[i]);
    items.push_back(MakeItem(RoadObjectName(road_kinds::TrafficKind(i + 5, false)), picture));
    items.push_back(
        MakeItem(RoadObjectName(road_kinds::TrafficKind(i + 5, true)), Turned180(picture)));
  }

  // Parked cars on the verges: an old estate on the left, a rusty saloon facing down on the
  // right.
  items.push_back(MakeItem(RoadObjectName(road_kinds::kCarLeft),
                           DrawCar({34, 64, Body::Wagon, Hex(0x7d8a78), Hex(0xffffff), 30})));
  // The right-hand parked car is turned half round so it faces down the road.
  items.push_back(
      MakeItem(RoadObjectName(road_kinds::kCarRight),
               Turned180(DrawCar({34, 62, Body::Sedan, Hex(0x9a5a36), Hex(0xffffff), 31}))));
  items.push_back(MakeItem("SmallCar", DrawSmallCar()));
  return items;
}

}  // namespace velbrix::datagen::race
