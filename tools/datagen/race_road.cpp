// The road that scrolls under the race and everything that lies on it or beside it: hazards,
// the small wall, fences, signs, bushes and the finish line.

#include <algorithm>
#include <cmath>

#include "datagen/art_common.h"
#include "datagen/race_art.h"
#include "datagen/race_parts.h"

namespace velbrix::datagen::race {

using namespace road_kinds;

namespace {

// Near-black edge colour for the outlines of the road objects, from the spike plates and the wall
// to the fences and the sign boards.
const Rgb kOutline = Hex(0x0e0f12);

// Road picture columns (the picture is drawn at screen x 124).
constexpr double kRoadL = kRoadLeft - kLandX;   // 43
constexpr double kRoadR = kRoadRight - kLandX;  // 496
// Width of the kerb strip on each side of the asphalt; Grain, DrawLand and grassX all use it to
// tell kerb columns from grass.
constexpr double kKerb = 8;                     // kerb width outside the road
// Width of one of the four lanes in picture columns. With the road columns 43 and 496 it is 453 /
// 4 = 113.25, a fraction, so lane boundaries are rounded wherever whole pixels are needed.
constexpr double kLaneWidth = (kRoadR - kRoadL) / 4;

// Calls `paint` with the picture shifted by -H, 0 and +H so that anything crossing the top or
// bottom edge wraps round and the picture tiles seamlessly.
template <typename Paint>
void Wrapped(cairo_t* cr, Paint paint) {
  // Three passes place copies one picture height above and below the real one, so anything drawn
  // within one height of an edge also shows its cut-off part at the opposite edge.
  for (int k = -1; k <= 1; ++k) {
    // Saving and restoring around each pass keeps the translations from adding up: each copy is
    // offset from the untouched canvas, not from the previous copy.
    cairo_save(cr);
    cairo_translate(cr, 0, k * kLandHeight);
    paint();
    cairo_restore(cr);
  }
}

// Fine grain over the whole picture: every pixel nudged a little, asphalt grey, grass green.
void Grain(cairo_surface_t* canvas) {
  // Pending cairo drawing must reach the pixel memory before the rows are read and rewritten
  // directly.
  cairo_surface_flush(canvas);
  unsigned char* data = cairo_image_surface_get_data(canvas);
  const int stride = cairo_image_surface_get_stride(canvas);
  // Fixed seed, and exactly one number drawn per pixel in row order: the grain is the same on
  // every run, but any change to the picture's size reshuffles the whole pattern.
  Rng rng(77);
  for (int y = 0; y < kLandHeight; ++y) {
    // Rows start stride bytes apart, which may be more than 4 × width. Each 32-bit word holds
    // alpha, red, green and blue from the high byte down.
    uint32_t* row = reinterpret_cast<uint32_t*>(data + y * stride);
    for (int x = 0; x < kLandWidth; ++x) {
      // Three bands by column: asphalt from kRoadL up to kRoadR, the kKerb-wide kerb on either
      // side of it, and grass beyond.
      const bool road = x >= kRoadL && x < kRoadR;
      const bool kerb = !road && x >= kRoadL - kKerb && x < kRoadR + kKerb;
      const uint32_t p = row[x];
      int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
      const uint32_t v = rng.Next();
      if (road) {
        // Asphalt gets an even grey nudge of -8..8 on all three channels.
        int n = static_cast<int>(v % 17) - 8;
        // The rare specks test higher bits than n did, so they are independent of it. About one
        // pixel in 29 gets +18 more, up to +26, and one in 37 gets -14; the tests are separate, so
        // a pixel can take both.
        if ((v >> 8) % 29 == 0) n += 18;  // light stones in the asphalt
        if ((v >> 8) % 37 == 1) n -= 14;  // dark pits
        r += n, g += n, b += n;
      } else if (kerb) {
        // Kerb blocks get only a faint -4..4, so the red and white stay flat.
        const int n = static_cast<int>(v % 9) - 4;
        r += n, g += n, b += n;
      } else {
        // Grass: n is -12..12 and m is -4..4. Green takes all of n, red half of it plus m, blue a
        // third, so hue shifts as well as brightness. For n = 10 and m = -2: red +3, green +10,
        // blue +3.
        const int n = static_cast<int>(v % 25) - 12;
        const int m = static_cast<int>((v >> 8) % 9) - 4;
        r += n / 2 + m, g += n, b += n / 3;
      }
      auto clamp = [](int c) { return c < 0 ? 0 : (c > 255 ? 255 : c); };
      // Alpha is forced to 255, so the picture is opaque everywhere and plain RGB values are valid
      // in cairo's premultiplied format.
      row[x] = 0xFF000000u | (clamp(r) << 16) | (clamp(g) << 8) | clamp(b);
    }
  }
  // Tells cairo its pixels were changed behind its back, before the surface is drawn on again.
  cairo_surface_mark_dirty(canvas);
}

// Uneven wear over the asphalt: soft, low-contrast light and dark drifts at two sizes, and
// darker oil streaks where the cars' middles run down the lanes. All of it repeats exactly once
// down the picture, so the road scrolls without a seam and without a mark to recognise.
void Wear(cairo_surface_t* canvas) {
  cairo_surface_flush(canvas);
  unsigned char* data = cairo_image_surface_get_data(canvas);
  const int stride = cairo_image_surface_get_stride(canvas);
  // The static_assert keeps the last FractalNoise arguments, the picture's height in feature
  // units, whole numbers for both sizes.
  constexpr int kFine = 30, kBroad = 120;  // feature sizes; both divide the picture's height
  static_assert(kLandHeight % kFine == 0 && kLandHeight % kBroad == 0);
  for (int y = 0; y < kLandHeight; ++y) {
    uint32_t* row = reinterpret_cast<uint32_t*>(data + y * stride);
    // Only asphalt columns are worn; the kerb and grass keep what was painted before.
    for (int x = static_cast<int>(kRoadL); x < kRoadR; ++x) {
      const double fine =
          FractalNoise(x / double(kFine), y / double(kFine), 31, 3, 0, kLandHeight / kFine);
      const double broad =
          FractalNoise(x / double(kBroad), y / double(kBroad), 37, 2, 0, kLandHeight / kBroad);
      // Distance from the nearest lane middle, 0 there and 1 half a lane away.
      const double lane = std::fmod(x - kRoadL, kLaneWidth) / kLaneWidth;
      // middle rises from 0 at a lane's centre to 1 at 0.175 of a lane either side. Oil therefore
      // darkens only a band about a third of a lane wide, roughly 19.8 columns each side for
      // 113.25-wide lanes.
      const double middle = std::min(1.0, std::fabs(lane - 0.5) * 2 / 0.35);
      // Oil appears only where the broad drift is above 0.35 and deepens with it, so streaks come
      // and go down each lane.
      const double oil = (1 - middle) * std::max(0.0, broad - 0.35) * 22;
      // Worked example: at a lane's centre with fine = 0.5 and broad = 0.6, oil = 0.25 × 22 = 5.5
      // and n = 0 + 2.2 - 5.5 = -3.3. It rounds to -3, which is added to every channel.
      const int n = static_cast<int>(std::lround((fine - 0.5) * 24 + (broad - 0.5) * 22 - oil));
      const uint32_t p = row[x];
      auto channel = [&](int shift) {
        // Each channel is shifted by n and clamped to 0..255 on its own, then put back at its byte
        // position.
        return static_cast<uint32_t>(std::clamp(static_cast<int>((p >> shift) & 0xFF) + n, 0, 255))
               << shift;
      };
      row[x] = 0xFF000000u | channel(16) | channel(8) | channel(0);
    }
  }
  cairo_surface_mark_dirty(canvas);
}

RgbImage DrawLand() {
  // The land is drawn on a bare canvas, not through DrawPicture, because Wear and Grain edit its
  // pixels between two rounds of cairo drawing.
  cairo_surface_t* canvas = NewCanvas(kLandWidth, kLandHeight);
  cairo_t* cr = cairo_create(canvas);
  const Rgb grass = Hex(0x4d8a30), asphalt = Hex(0x56585d);
  // Grass, slightly darker towards the outer edges.
  for (int side = 0; side < 2; ++side) {
    // Each verge is darkest at the screen edge. The left runs from -0.15 at column 0 to +0.05 at
    // the kerb; the right is the mirror image.
    const double x0 = side == 0 ? 0 : kRoadR + kKerb, x1 = side == 0 ? kRoadL - kKerb : kLandWidth;
    cairo_pattern_t* p = cairo_pattern_create_linear(x0, 0, x1, 0);
    AddStop(p, 0, Shade(grass, side == 0 ? -0.15 : 0.05));
    AddStop(p, 1, Shade(grass, side == 0 ? 0.05 : -0.15));
    cairo_rectangle(cr, x0, 0, x1 - x0, kLandHeight);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
  }
  cairo_rectangle(cr, kRoadL, 0, kRoadR - kRoadL, kLandHeight);
  SetColour(cr, asphalt);
  cairo_fill(cr);
  // The first context is released before the direct pixel passes, and a new one is made after them
  // for the painted details. Wear runs before Grain, so the fine grain lies over the broad wear.
  cairo_destroy(cr);
  Wear(canvas);
  Grain(canvas);
  cr = cairo_create(canvas);

  // Everything below draws from this one generator in a fixed order. Adding, removing or
  // reordering a random draw moves every later worn spot, tuft and flower.
  Rng rng(4242);
  // Worn tyre tracks: two darker bands in every lane.
  for (int lane = 0; lane < 4; ++lane) {
    // c is the lane's centre. Its two tracks lie 27 columns either side, each 18 wide, fading from
    // clear at the edges to 13% black in the middle.
    const double c = kRoadL + kLaneWidth * (lane + 0.5);
    for (double off : {-27.0, 27.0}) {
      cairo_pattern_t* p = cairo_pattern_create_linear(c + off - 9, 0, c + off + 9, 0);
      cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, 0);
      cairo_pattern_add_color_stop_rgba(p, 0.5, 0, 0, 0, 0.13);
      cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, 0);
      cairo_rectangle(cr, c + off - 9, 0, 18, kLandHeight);
      cairo_set_source(cr, p);
      cairo_fill(cr);
      cairo_pattern_destroy(p);
    }
  }
  // Edge lines and the dashed lane lines (a dash of 40 every 100: six to the picture).
  const Rgb paint = Hex(0xe9e9e2);
  for (double x : {kRoadL + 3, kRoadR - 6}) {
    cairo_rectangle(cr, x, 0, 3, kLandHeight);
  }
  SetColour(cr, paint);
  cairo_fill(cr);
  for (int lane = 1; lane < 4; ++lane) {
    // Lane boundaries fall on fractional columns, so each is rounded and the 4-column dash is
    // centred on it.
    const double c = std::round(kRoadL + kLaneWidth * lane);
    // Dash k covers rows 100k + 30 to 100k + 70, leaving 60-row gaps. When the height is a whole
    // number of hundreds, the gap across the seam is also 60: 30 below the last dash plus 30 above
    // the first.
    for (int k = 0; k < kLandHeight / 100; ++k) {
      cairo_rectangle(cr, c - 2, k * 100 + 30, 4, 40);
    }
  }
  SetColour(cr, paint);
  cairo_fill(cr);
  // Worn spots in the paint.
  for (int i = 0; i < 260; ++i) {
    // lane chooses the painted line a spot falls on: 0 and 4 are the two edge lines, 1 to 3 the
    // dashed lane lines.
    const int lane = rng.Int(5);
    double x;
    double y = rng.Uniform(0, kLandHeight);
    if (lane == 0) {
      x = kRoadL + 3 + rng.Uniform(0, 3);
    } else if (lane == 4) {
      x = kRoadR - 6 + rng.Uniform(0, 3);
    } else {
      // For the lane lines y is drawn again, inside one of the first six dashes, so the spots land
      // on paint and not in the gaps.
      x = std::round(kRoadL + kLaneWidth * lane) - 2 + rng.Uniform(0, 4);
      y = rng.Int(6) * 100 + 30 + rng.Uniform(0, 40);
    }
    cairo_rectangle(cr, std::floor(x), std::floor(y), 1, 1);
  }
  // All 260 single pixels are filled at once in a translucent grey near the asphalt's own, so the
  // paint looks worn through.
  cairo_set_source_rgba(cr, 0.35, 0.36, 0.38, 0.8);
  cairo_fill(cr);

  // Kerbs: red and white blocks of 20, thirty to the picture so the colours alternate across
  // the seam.
  for (int side = 0; side < 2; ++side) {
    // x is each kerb's left edge: kKerb left of the road on the left, the road's right edge on the
    // right.
    const double x = side == 0 ? kRoadL - kKerb : kRoadR;
    // Block k is red for even k and white for odd k. With an even number of blocks the last one is
    // white and wraps onto the red first one.
    for (int k = 0; k < kLandHeight / 20; ++k) {
      const Rgb c = k % 2 ? Hex(0xe6e6e2) : Hex(0xc8281e);
      cairo_rectangle(cr, x, k * 20, kKerb, 20);
      cairo_pattern_t* p = cairo_pattern_create_linear(x, 0, x + kKerb, 0);
      // The outer side of each kerb is shaded 0.3 darker and the road side 0.12 lighter, mirrored
      // between the two sides.
      AddStop(p, 0, Shade(c, side == 0 ? -0.3 : 0.12));
      AddStop(p, 0.5, c);
      AddStop(p, 1, Shade(c, side == 0 ? 0.12 : -0.3));
      cairo_set_source(cr, p);
      cairo_fill(cr);
      cairo_pattern_destroy(p);
      // A 40% black line across the top of each block marks the joint between blocks.
      cairo_rectangle(cr, x, k * 20, kKerb, 1);
      cairo_set_source_rgba(cr, 0, 0, 0, 0.4);
      cairo_fill(cr);
    }
    // Shadow line between kerb and grass.
    cairo_rectangle(cr, side == 0 ? x - 2 : x + kKerb, 0, 2, kLandHeight);
    // A 2-column 30% black strip on the grass side of each kerb, covering the picture's full
    // height.
    cairo_set_source_rgba(cr, 0, 0, 0, 0.3);
    cairo_fill(cr);
  }

  // Grass: tufts, clover, flowers and pebbles.
  auto grassX = [&](Rng& g) {
    // Chooses a verge with even odds, then a column at least 3 pixels clear of the kerb, so no
    // grass detail lands on the kerb or its shadow.
    return g.Int(2) == 0 ? g.Uniform(1, kRoadL - kKerb - 3)
                         : g.Uniform(kRoadR + kKerb + 3, kLandWidth - 1);
  };
  for (int i = 0; i < 420; ++i) {
    // A tuft is two short blades rising from (x, y). They are 2..5 long, and the second, one
    // column right, leans half as much again.
    const double x = grassX(rng), y = rng.Uniform(0, kLandHeight);
    const double len = rng.Uniform(2, 5), lean = rng.Uniform(-1.5, 1.5);
    const bool light = rng.Int(3) == 0;
    // Wrapped repeats each tuft one height above and below, so tufts cut by the top or bottom edge
    // continue across the seam.
    Wrapped(cr, [&] {
      cairo_move_to(cr, x, y);
      cairo_line_to(cr, x + lean, y - len);
      cairo_move_to(cr, x + 1, y);
      cairo_line_to(cr, x + 1 + lean * 1.5, y - len * 0.8);
      if (light)
        cairo_set_source_rgba(cr, 0.55, 0.78, 0.3, 0.9);
      else
        cairo_set_source_rgba(cr, 0.12, 0.3, 0.08, 0.8);
      cairo_set_line_width(cr, 1);
      cairo_stroke(cr);
    });
  }
  for (int i = 0; i < 30; ++i) {
    const double x = grassX(rng), y = rng.Uniform(0, kLandHeight);
    // kind 2 is a pebble, 0 a white flower and 1 a yellow one.
    const int kind = rng.Int(3);
    Wrapped(cr, [&] {
      if (kind == 2) {
        // Pebble.
        cairo_arc(cr, x, y, 1.6, 0, 2 * M_PI);
        cairo_set_source_rgb(cr, 0.62, 0.6, 0.55);
        cairo_fill_preserve(cr);
        cairo_set_source_rgb(cr, 0.25, 0.24, 0.22);
        cairo_set_line_width(cr, 0.6);
        cairo_stroke(cr);
      } else {
        // Flower: four petals round a dot.
        for (int k = 0; k < 4; ++k) {
          // The factors (k < 2) and (k >= 2) zero one offset at a time. k = 0 and 1 put petals 1.2
          // left and right of the dot; k = 2 and 3 put them 1.2 above and below.
          cairo_arc(cr, x + (k % 2 ? 1.2 : -1.2) * (k < 2), y + (k % 2 ? 1.2 : -1.2) * (k >= 2),
                    1.1, 0, 2 * M_PI);
        }
        if (kind == 0)
          cairo_set_source_rgb(cr, 0.97, 0.95, 0.9);
        else
          cairo_set_source_rgb(cr, 0.98, 0.85, 0.2);
        cairo_fill(cr);
        cairo_arc(cr, x, y, 0.8, 0, 2 * M_PI);
        cairo_set_source_rgb(cr, 0.9, 0.55, 0.1);
        cairo_fill(cr);
      }
    });
  }
  cairo_destroy(cr);
  // The canvas is destroyed only after its pixels have been turned into the returned picture.
  RgbImage picture = CanvasToPicture(canvas);
  cairo_surface_destroy(canvas);
  return picture;
}

RgbImage DrawFinishLine() {
  // The finish line spans exactly the road's width; three rows of 8-high squares make its 24 rows.
  constexpr int kW = kRoadRight - kRoadLeft, kH = 24;
  return DrawPicture(kW, kH, [](cairo_t* cr) {
    const int columns = 50;
    // Square width is kW / 50 and generally fractional (9.06 for a 453-wide road). Neighbouring
    // squares share their edges exactly, so no gap opens between them.
    const double sw = static_cast<double>(kW) / columns, sh = 8;
    for (int row = 0; row < 3; ++row) {
      for (int col = 0; col < columns; ++col) {
        // (row + col) % 2 alternates dark and light both along and across the rows, giving the
        // checkerboard.
        const bool dark = (row + col) % 2;
        cairo_rectangle(cr, col * sw, row * sh, sw, sh);
        SetColour(cr, dark ? Hex(0x18181c) : Hex(0xf2f2ee));
        cairo_fill(cr);
        // A little wear on each square.
        cairo_rectangle(cr, col * sw, row * sh + sh - 1.5, sw, 1.5);
        // The wear strip along each square's bottom is white on dark squares and black on light
        // ones, at 10% opacity.
        cairo_set_source_rgba(cr, dark ? 1 : 0, dark ? 1 : 0, dark ? 1 : 0, 0.1);
        cairo_fill(cr);
      }
    }
    cairo_rectangle(cr, 0, 0, kW, 1);
    cairo_rectangle(cr, 0, kH - 1, kW, 1);
    SetColour(cr, Hex(0x202024));
    cairo_fill(cr);
  });
}

// An irregular blob of radius about r round (cx, cy).
void Blob(cairo_t* cr, double cx, double cy, double rx, double ry, Rng& rng, double rough) {
  // Fourteen points round the ellipse, each radius scaled by its own factor in 1 ± rough. A call
  // always draws 14 numbers from rng, which shifts every later draw its caller makes.
  const int n = 14;
  double wob[n];
  for (double& w : wob)
    w = 1 + rng.Uniform(-rough, rough);
  // The loop runs to i = n so that the last point reuses wob[0] at angle 2π, and the outline
  // closes where it began.
  for (int i = 0; i <= n; ++i) {
    const double a = 2 * M_PI * i / n;
    const double x = cx + rx * wob[i % n] * std::cos(a), y = cy + ry * wob[i % n] * std::sin(a);
    if (i == 0)
      cairo_move_to(cr, x, y);
    else {
      // Both control points of each segment sit at the mid angle, at the two ends' average wobble
      // pushed out 2%. This bulges each segment outward into a soft lobe.
      const double am = 2 * M_PI * (i - 0.5) / n;
      const double wm = (wob[i % n] + wob[i - 1]) / 2;
      cairo_curve_to(cr, cx + rx * wm * std::cos(am) * 1.02, cy + ry * wm * std::sin(am) * 1.02,
                     cx + rx * wm * std::cos(am) * 1.02, cy + ry * wm * std::sin(am) * 1.02, x, y);
    }
  }
  cairo_close_path(cr);
}

// A pothole with cracks running out of it.
RgbImage DrawCrack() {
  return DrawPicture(44, 40, [](cairo_t* cr) {
    // Fixed seed, so the cracks, the branch directions and the gravel come out identical on every
    // run.
    Rng rng(8);
    const double cx = 22, cy = 20;
    // Cracks first, so the hole's rim lies over their roots.
    struct Crack {
      double angle, length;
    };
    // Seven cracks, given as starting angle in radians and total length, spread round the hole.
    const Crack cracks[] = {{-2.6, 18}, {-1.7, 17}, {-0.6, 20}, {0.4, 19},
                            {1.2, 15},  {2.1, 18},  {2.9, 14}};
    for (const Crack& c : cracks) {
      // Each crack starts on a small 6 × 5 ellipse round the centre and is walked outward in five
      // equal steps.
      double x = cx + 6 * std::cos(c.angle), y = cy + 5 * std::sin(c.angle);
      double a = c.angle;
      const int steps = 5;
      for (int k = 0; k < steps; ++k) {
        const double len = c.length / steps;
        // The heading drifts by up to 0.45 radians per step and the drift accumulates, so the
        // crack wanders.
        a += rng.Uniform(-0.45, 0.45);
        const double nx = x + len * std::cos(a), ny = y + len * std::sin(a);
        // The stroke tapers from 3.0 at the first step to 2.4 × 0.2 + 0.6 = 1.08 at the last.
        const double width = 2.4 * (1 - static_cast<double>(k) / steps) + 0.6;
        for (int pass = 0; pass < 2; ++pass) {
          // Pass 0 draws a light line one pixel down and right and 20% thinner; pass 1 draws the
          // dark crack over it at its true place. The result is a lit lower edge.
          const double o = pass ? 0 : 1;
          cairo_move_to(cr, x + o, y + o);
          cairo_line_to(cr, nx + o, ny + o);
          if (pass == 0)
            cairo_set_source_rgb(cr, 0.5, 0.5, 0.52);
          else
            cairo_set_source_rgb(cr, 0.07, 0.07, 0.08);
          cairo_set_line_width(cr, pass ? width : width * 0.8);
          cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
          cairo_stroke(cr);
        }
        // After the third step a 5-long branch leaves the crack, turned 0.8 radians to one side or
        // the other.
        if (k == 2) {
          // A short branch.
          const double b = a + (rng.Int(2) ? 0.8 : -0.8);
          // The branch starts where the third step ends, so it grows from the crack's middle.
          cairo_move_to(cr, nx, ny);
          cairo_line_to(cr, nx + 5 * std::cos(b), ny + 5 * std::sin(b));
          cairo_set_source_rgb(cr, 0.07, 0.07, 0.08);
          cairo_set_line_width(cr, 0.9);
          cairo_stroke(cr);
        }
        x = nx, y = ny;
      }
    }
    // Broken slabs round the hole, then the hole itself.
    Blob(cr, cx, cy, 11, 9, rng, 0.22);
    // The broken slab: an 11 × 9 blob in asphalt grey with a dark outline, drawn over the cracks'
    // roots.
    cairo_set_source_rgb(cr, 0.36, 0.36, 0.38);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0.08, 0.08, 0.09);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    // Four break lines across the slab at roughly quarter turns, each jittered by up to one
    // radian. They run from about 4 to 10.5 out from the centre.
    for (int i = 0; i < 4; ++i) {
      const double a = i * M_PI / 2 + rng.Uniform(0, 1);
      cairo_move_to(cr, cx + 4 * std::cos(a), cy + 3.5 * std::sin(a));
      cairo_line_to(cr, cx + 10.5 * std::cos(a), cy + 8.5 * std::sin(a));
    }
    cairo_set_source_rgb(cr, 0.12, 0.12, 0.13);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    // The hole itself, smaller and half a pixel off centre, drawn over the slab.
    Blob(cr, cx + 0.5, cy + 0.5, 6.5, 5, rng, 0.25);
    // Gradient centre offset up and left, so the hole is lighter on that side and darkest round
    // its lower right.
    cairo_pattern_t* p = cairo_pattern_create_radial(cx - 2, cy - 2, 0.5, cx, cy, 7);
    AddStop(p, 0, Hex(0x2a2622));
    AddStop(p, 0.7, Hex(0x16130f));
    AddStop(p, 1, Hex(0x0a0908));
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    // A light rim round the hole's edge, set off against the dark fill.
    cairo_set_source_rgb(cr, 0.62, 0.62, 0.64);
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
    // Loose gravel in the hole.
    for (int i = 0; i < 6; ++i) {
      // Six single-pixel gravel specks within ±4 by ±3 of the centre, filled together.
      cairo_rectangle(cr, std::floor(cx + rng.Uniform(-4, 4)), std::floor(cy + rng.Uniform(-3, 3)),
                      1, 1);
    }
    cairo_set_source_rgb(cr, 0.45, 0.43, 0.4);
    cairo_fill(cr);
  });
}

// A rain puddle lying in a dip of the asphalt: an irregular pool of dark water with a few
// splashes beside it, a lighter wet rim where it is shallow, and the sky's reflection on it.
RgbImage DrawWater() {
  constexpr int w = 52, h = 34;
  return DrawPicture(w, h, [](cairo_t* cr) {
    // The water is computed pixel by pixel into its own ARGB32 surface and then painted over the
    // picture. Every pixel is written, so the surface's initial contents do not matter.
    cairo_surface_t* pool = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_surface_flush(pool);
    unsigned char* data = cairo_image_surface_get_data(pool);
    const int stride = cairo_image_surface_get_stride(pool);
    // Depth 0 at the waterline and up to 1 in the middle of each pool.
    const struct {
      double x, y, rx, ry;
    } pools[] = {{25, 17, 22, 13}, {45.5, 8, 4, 3}, {6, 29, 3.5, 2.6}, {44, 27, 3, 2.2}};
    const Rgb deep = Hex(0x1a2633), shallow = Hex(0x3c556c), rim = Hex(0x8ea6b8);
    for (int y = 0; y < h; ++y) {
      uint32_t* row = reinterpret_cast<uint32_t*>(data + y * stride);
      for (int x = 0; x < w; ++x) {
        double depth = -1;
        for (const auto& p : pools) {
          // d is the pixel centre's distance from the pool's centre in units of its radii: 1 on
          // the plain ellipse.
          const double d = std::hypot((x + 0.5 - p.x) / p.rx, (y + 0.5 - p.y) / p.ry);
          // edge scales where the waterline falls, varying with position so the outline is ragged.
          // The same noise field serves all four pools.
          const double edge = 0.72 + 0.4 * FractalNoise(x / 7.0, y / 7.0, 91, 3);
          // depth is 1 at a pool's centre and 0 at its waterline. Taking the maximum merges pools
          // where they overlap.
          depth = std::max(depth, 1 - d / edge);
        }
        if (depth < 0) {
          // Outside every pool the pixel is left fully transparent, which is valid premultiplied
          // ARGB.
          row[x] = 0;
          continue;
        }
        // Below depth 0.12 the colour runs from rim to shallow; beyond that from shallow to deep,
        // reaching deep at 0.57. For example, depth 0.06 is halfway from rim to shallow, and depth
        // 0.345 halfway from shallow to deep.
        Rgb c = depth < 0.12 ? Mix(rim, shallow, depth / 0.12)
                             : Mix(shallow, deep, std::min(1.0, (depth - 0.12) / 0.45));
        // A faint ripple of the sky across the deeper water.
        const double sheen = FractalNoise(x / 5.0 + y / 9.0, y / 3.0, 93, 2);
        // The sky's sheen only shows where its noise is above 0.55, with weight (sheen - 0.55) ×
        // 1.2; a value of 0.75 blends in 24% of the sky colour.
        if (depth > 0.12) c = Mix(c, Hex(0x5f7f9c), std::max(0.0, sheen - 0.55) * 1.2);
        auto byte = [](double v) { return static_cast<uint32_t>(std::clamp(v, 0.0, 1.0) * 255); };
        // Water pixels are opaque; Rgb components are clamped to 0..1 before scaling to bytes.
        row[x] = 0xFF000000u | byte(c.r) << 16 | byte(c.g) << 8 | byte(c.b);
      }
    }
    cairo_surface_mark_dirty(pool);
    cairo_set_source_surface(cr, pool, 0, 0);
    cairo_paint(cr);
    cairo_surface_destroy(pool);
    // The sky's reflection: a bright streak and a shorter one beside it, and a ripple ring.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, 12, 14);
    cairo_line_to(cr, 22, 9);
    cairo_set_source_rgba(cr, 0.9, 0.96, 1, 0.95);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_move_to(cr, 15, 17.5);
    cairo_line_to(cr, 19, 15.5);
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
    // The ring's path is built under the scale, so it is an ellipse 1.7 times wider than tall. The
    // stroke comes after restore, so the line stays an even 1 pixel wide.
    cairo_save(cr);
    cairo_translate(cr, 32, 21);
    cairo_scale(cr, 1.7, 1);
    cairo_arc(cr, 0, 0, 4.5, M_PI * 0.05, M_PI * 0.75);
    cairo_restore(cr);
    cairo_set_source_rgba(cr, 0.62, 0.74, 0.86, 0.85);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  });
}

RgbImage DrawStones() {
  return DrawPicture(44, 30, [](cairo_t* cr) {
    Rng rng(10);
    struct Stone {
      double x, y, r;
    };
    // Twelve stones at fixed places, as centre and radius; the larger ones first, so the small
    // ones are drawn over them.
    const Stone stones[] = {{10, 10, 6},  {22, 8, 5},  {33, 12, 6.5}, {15, 21, 5.5},
                            {27, 21, 6},  {38, 23, 4}, {6, 23, 3.5},  {20, 14, 3},
                            {31, 4, 2.5}, {4, 4, 2.5}, {40, 5, 2.2},  {24, 27, 2}};
    for (const Stone& s : stones) {
      // Each stone is a blob 0.85 as tall as wide, and then takes one random tone shift of ±0.1.
      // That is fifteen draws per stone, in a fixed order.
      Blob(cr, s.x, s.y, s.r, s.r * 0.85, rng, 0.25);
      const double tone = rng.Uniform(-0.1, 0.1);
      // The gradient centre sits 0.4 of a radius up and left and reaches 1.2 radii, so each stone
      // is lit from the top left.
      cairo_pattern_t* p =
          cairo_pattern_create_radial(s.x - s.r * 0.4, s.y - s.r * 0.4, 0.5, s.x, s.y, s.r * 1.2);
      AddStop(p, 0, Shade(Hex(0xb8ae9c), tone + 0.2));
      AddStop(p, 0.7, Shade(Hex(0x7f7668), tone));
      AddStop(p, 1, Shade(Hex(0x4d463e), tone));
      cairo_set_source(cr, p);
      cairo_fill_preserve(cr);
      cairo_pattern_destroy(p);
      SetColour(cr, Hex(0x1e1b18));
      cairo_set_line_width(cr, 1);
      cairo_stroke(cr);
    }
  });
}

// A strip of steel spikes across the road.
RgbImage DrawSpikes(int w, int h, int rows) {
  return DrawPicture(w, h, [&](cairo_t* cr) {
    // Hinged base plates.
    const int plates = std::max(1, w / 24);
    // One plate per 24 columns, at least one: 100 wide gives 4 plates of 24.5, 50 wide gives 2 of
    // 24.
    const double pw = static_cast<double>(w - 2) / plates;
    for (int i = 0; i < plates; ++i) {
      RoundedRect(cr, 1 + i * pw + 0.5, 2, pw - 1, h - 4, 1.5);
      FillRoundVertical(cr, 2, h - 4, Hex(0x3a3c40), 0.45);
      SetColour(cr, kOutline);
      cairo_set_line_width(cr, 1);
      cairo_stroke(cr);
    }
    // Pyramid spikes, lit from the top left.
    const double step = 6;
    // Height left for spikes, split between the rows: 16 / 3 ≈ 5.33 for the big strip and 10 / 2 =
    // 5 for the small one.
    const double rowStep = (h - 6.0) / rows;
    for (int row = 0; row < rows; ++row) {
      const double cy = 3 + rowStep * (row + 0.5);
      // Odd rows start 3 columns later, half the 6-column step, so the spikes stagger. Every row
      // stops short of the right edge.
      for (double cx = 5 + (row % 2) * 3; cx < w - 3; cx += step) {
        // Half-size is capped at 3, half the step, so diamonds in a row never overlap: 2.93 for
        // the big strip, 2.75 for the small.
        const double s = std::min(3.0, rowStep * 0.55);
        cairo_move_to(cr, cx, cy - s);
        cairo_line_to(cr, cx + s, cy);
        cairo_line_to(cr, cx, cy + s);
        cairo_line_to(cr, cx - s, cy);
        cairo_close_path(cr);
        SetColour(cr, Hex(0x0c0c0e));
        cairo_set_line_width(cr, 1);
        cairo_stroke_preserve(cr);
        SetColour(cr, Hex(0x8e949c));
        cairo_fill(cr);
        // After the mid-grey fill, the top-left quarter is painted light and the bottom-right
        // quarter dark, which gives the pyramid look.
        cairo_move_to(cr, cx, cy - s);
        cairo_line_to(cr, cx, cy);
        cairo_line_to(cr, cx - s, cy);
        cairo_close_path(cr);
        SetColour(cr, Hex(0xf0f4f8));
        cairo_fill(cr);
        cairo_move_to(cr, cx, cy + s);
        cairo_line_to(cr, cx, cy);
        cairo_line_to(cr, cx + s, cy);
        cairo_close_path(cr);
        SetColour(cr, Hex(0x4a4e54));
        cairo_fill(cr);
      }
    }
  });
}

// A low concrete block with hazard stripes on its face.
RgbImage DrawWall() {
  constexpr int kW = 52, kH = 22;
  return DrawPicture(kW, kH, [](cairo_t* cr) {
    // Front face with yellow and black stripes.
    cairo_rectangle(cr, 1, 11, kW - 2, kH - 12);
    // Front face, rows 11 to 21, painted yellow before the black stripes go over it.
    SetColour(cr, Hex(0xf0c020));
    cairo_fill(cr);
    cairo_save(cr);
    cairo_rectangle(cr, 1, 11, kW - 2, kH - 12);
    cairo_clip(cr);
    // Stripes lean 10 columns over the face's height. Starting at -12 and running past kW + 12
    // makes them cover both ends, and the clip trims them to the face.
    for (double x = -12; x < kW + 12; x += 10) {
      cairo_move_to(cr, x, kH);
      cairo_line_to(cr, x + 5, kH);
      cairo_line_to(cr, x + 15, 11);
      cairo_line_to(cr, x + 10, 11);
      cairo_close_path(cr);
    }
    SetColour(cr, Hex(0x18181a));
    cairo_fill(cr);
    // A dark band along the face's foot, still inside the clip.
    cairo_rectangle(cr, 1, kH - 4, kW - 2, 3);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
    cairo_fill(cr);
    cairo_restore(cr);
    // Top face: concrete.
    cairo_rectangle(cr, 1, 1, kW - 2, 10);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 1, 0, 11);
    AddStop(p, 0, Hex(0xc9c6be));
    AddStop(p, 1, Hex(0x9c9890));
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    Rng rng(13);
    // Forty speckles on the concrete top from a fixed seed, filled together.
    for (int i = 0; i < 40; ++i) {
      cairo_rectangle(cr, std::floor(rng.Uniform(2, kW - 3)), std::floor(rng.Uniform(2, 10)), 1, 1);
    }
    cairo_set_source_rgba(cr, 0.35, 0.34, 0.32, 0.8);
    cairo_fill(cr);
    // Joints between the blocks and the outline.
    for (double x : {kW / 3.0, 2 * kW / 3.0}) {
      // Joints at thirds of the width, rounded and moved to pixel centres (17.33 → 17.5, 34.67 →
      // 35.5), so each 1-pixel line covers exactly one column.
      cairo_move_to(cr, std::round(x) + 0.5, 1);
      cairo_line_to(cr, std::round(x) + 0.5, kH - 1);
    }
    SetColour(cr, Hex(0x3a3936));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    cairo_rectangle(cr, 0.5, 0.5, kW - 1, kH - 1);
    // The line at 11.5 marks the edge between the top face and the striped front.
    cairo_move_to(cr, 1, 11.5);
    cairo_line_to(cr, kW - 1, 11.5);
    SetColour(cr, kOutline);
    cairo_stroke(cr);
  });
}

// A wooden fence along the verge: posts with two rails.
RgbImage DrawWoodFence() {
  constexpr int kW = 14, kH = 112;
  return DrawPicture(kW, kH, [](cairo_t* cr) {
    const Rgb wood = Hex(0x9a6a3c);
    // Two rails running the full height of the picture, at columns 2.5 and 8.5.
    for (double rx : {2.5, 8.5}) {
      cairo_rectangle(cr, rx, 2, 3, kH - 4);
      FillRound(cr, rx, 3, wood, 0.45);
      SetColour(cr, kOutline);
      cairo_set_line_width(cr, 0.8);
      cairo_stroke(cr);
    }
    // Posts every 27 rows from row 2: 2, 29, 56 and 83. They are drawn after the rails, so they
    // lie over them.
    for (double py = 2; py < kH - 4; py += 27) {
      RoundedRect(cr, 2.5, py, 9, 8, 1);
      FillRound(cr, 2.5, 9, Shade(wood, -0.1), 0.5);
      SetColour(cr, kOutline);
      cairo_set_line_width(cr, 1);
      cairo_stroke(cr);
      // A lighter round head in the middle of each post.
      cairo_arc(cr, 7, py + 4, 1.5, 0, 2 * M_PI);
      SetColour(cr, Shade(wood, 0.3));
      cairo_fill(cr);
    }
  });
}

// A steel crash barrier on short posts.
RgbImage DrawGuardRail() {
  constexpr int kW = 12, kH = 120;
  return DrawPicture(kW, kH, [](cairo_t* cr) {
    // Post feet every 28 rows from row 6: 6, 34, 62 and 90. They are drawn before the beam, which
    // covers their left part.
    for (double py = 6; py < kH - 4; py += 28) {
      cairo_rectangle(cr, 6, py, 5, 5);
      SetColour(cr, Hex(0x3a3d42));
      cairo_fill_preserve(cr);
      SetColour(cr, kOutline);
      cairo_set_line_width(cr, 1);
      cairo_stroke(cr);
    }
    RoundedRect(cr, 1.5, 1, 6, kH - 2, 2);
    FillRound(cr, 1.5, 6, Hex(0xb4bac2), 0.5);
    SetColour(cr, kOutline);
    cairo_stroke(cr);
    // A darker groove down the middle of the beam.
    cairo_move_to(cr, 4.5, 3);
    cairo_line_to(cr, 4.5, kH - 3);
    SetColour(cr, Hex(0x6a7078));
    cairo_stroke(cr);
    // Red and white reflectors.
    for (double py = 10; py < kH - 4; py += 28) {
      // Reflectors sit 4 rows below the top of each post foot, at 10, 38, 66 and 94, and are all
      // filled together.
      cairo_rectangle(cr, 2.5, py, 2, 3);
    }
    SetColour(cr, Hex(0xe02020));
    cairo_fill(cr);
  });
}

// A road sign on its post, seen from the driver's side: face painted by `face` into a board
// of bw x bh with its top-left corner at (bx, by).
template <typename Face>
RgbImage DrawSign(int w, int h, Face face) {
  return DrawPicture(w, h, [&](cairo_t* cr) {
    // cx is the picture's middle, the post's axis, and is passed on to the face.
    const double cx = w / 2.0;
    // Shadow on the ground and the post.
    cairo_save(cr);
    // Under this transform a unit circle becomes a 12 × 5 ellipse at the foot, 2 columns right of
    // the post. It is filled after restore.
    cairo_translate(cr, cx + 2, h - 4);
    cairo_scale(cr, 6, 2.5);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    SetColour(cr, Hex(0x2a3a1c));
    cairo_fill(cr);
    // The post runs from row 20 down to 4 above the bottom. face draws last, so the board covers
    // the post's top.
    cairo_rectangle(cr, cx - 1.5, 20, 3, h - 24);
    FillRound(cr, cx - 1.5, 3, Hex(0xa8aeb6), 0.5);
    SetColour(cr, kOutline);
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
    face(cr, cx);
  });
}

RgbImage DrawBush(int w, int h, uint32_t seed) {
  return DrawPicture(w, h, [&](cairo_t* cr) {
    // Seeded per bush: the two bushes differ, but each comes out the same on every run.
    Rng rng(seed);
    struct Puff {
      double x, y, r;
    };
    std::vector<Puff> puffs;
    const double cx = w / 2.0, cy = h / 2.0;
    // Nine puffs lie within 0.24 of the smaller side from the centre, with radii of 0.17 to 0.26
    // of it; a central puff of 0.3 is added so the middle is always filled. For 36 × 36 that is up
    // to 8.64 away, radii 6.12 to 9.36, and 10.8 in the middle.
    for (int i = 0; i < 9; ++i) {
      const double a = rng.Uniform(0, 2 * M_PI), d = rng.Uniform(0, std::min(w, h) * 0.24);
      const double r = rng.Uniform(std::min(w, h) * 0.17, std::min(w, h) * 0.26);
      puffs.push_back({cx + d * std::cos(a), cy + d * std::sin(a), r});
    }
    puffs.push_back({cx, cy, std::min(w, h) * 0.3});
    // The dark silhouette, then each puff lit from the top left.
    for (const Puff& p : puffs) {
      // Starting a new sub-path for each circle keeps them from being joined by lines. Filling all
      // of them, enlarged by 1.2, in one go leaves a dark rim round their union.
      cairo_new_sub_path(cr);
      cairo_arc(cr, p.x, p.y, p.r + 1.2, 0, 2 * M_PI);
    }
    SetColour(cr, Hex(0x0f240a));
    cairo_fill(cr);
    // Puffs are painted in order, each over the ones before, so the central puff ends up on top.
    for (const Puff& p : puffs) {
      cairo_pattern_t* g =
          cairo_pattern_create_radial(p.x - p.r * 0.45, p.y - p.r * 0.45, 0.5, p.x, p.y, p.r);
      AddStop(g, 0, Hex(0x8fd45a));
      AddStop(g, 0.55, Hex(0x3f8f2c));
      AddStop(g, 1, Hex(0x1f5418));
      cairo_arc(cr, p.x, p.y, p.r, 0, 2 * M_PI);
      cairo_set_source(cr, g);
      cairo_fill(cr);
      cairo_pattern_destroy(g);
    }
    // Leaf flecks and a few berries.
    for (int i = 0; i < 40; ++i) {
      // Forty dark leaf flecks within 0.4 of the smaller side, filled together.
      const double a = rng.Uniform(0, 2 * M_PI), d = rng.Uniform(0, std::min(w, h) * 0.4);
      cairo_rectangle(cr, std::floor(cx + d * std::cos(a)), std::floor(cy + d * std::sin(a)), 1, 1);
    }
    cairo_set_source_rgba(cr, 0.08, 0.22, 0.06, 0.9);
    cairo_fill(cr);
    // Five red berries, at least 2 from the centre.
    for (int i = 0; i < 5; ++i) {
      const double a = rng.Uniform(0, 2 * M_PI), d = rng.Uniform(2, std::min(w, h) * 0.3);
      cairo_arc(cr, cx + d * std::cos(a), cy + d * std::sin(a), 1.1, 0, 2 * M_PI);
      SetColour(cr, Hex(0xd8202a));
      cairo_fill(cr);
    }
  });
}

}  // namespace

std::vector<TPictureCollectionItem> RaceRoadImages() {
  std::vector<TPictureCollectionItem> items;
  // The land comes first, with its own extra arguments to MakeItem; CheckRaceImages later looks it
  // up by the name "Land".
  items.push_back(MakeItem("Land", DrawLand(), 0, 0, false));

  items.push_back(MakeItem(RoadObjectName(kCrack), DrawCrack()));
  items.push_back(MakeItem(RoadObjectName(kWaterSmall), DrawWater()));
  items.push_back(MakeItem(RoadObjectName(kStonesSmall), DrawStones()));
  // The big strip is 100 × 22 with three rows of spikes, the small one 50 × 16 with two.
  items.push_back(MakeItem(RoadObjectName(kSpikesBig), DrawSpikes(100, 22, 3)));
  items.push_back(MakeItem(RoadObjectName(kSpikesSmall), DrawSpikes(50, 16, 2)));
  items.push_back(MakeItem(RoadObjectName(kWallSmall), DrawWall()));

  // Fences go on either verge, so they must fit the narrower left one.
  items.push_back(MakeItem(RoadObjectName(kFenseLeft), DrawWoodFence()));
  items.push_back(MakeItem(RoadObjectName(kFenseRight), DrawGuardRail()));

  // A sign board in three nested rounded rectangles: dark outline, a 1-pixel white border, and the
  // coloured panel inset by 2.5, lighter at the top.
  const auto board = [](cairo_t* cr, double x, double y, double w, double h, const Rgb& c) {
    RoundedRect(cr, x, y, w, h, 2);
    SetColour(cr, kOutline);
    cairo_fill(cr);
    RoundedRect(cr, x + 1, y + 1, w - 2, h - 2, 1.5);
    SetColour(cr, Hex(0xf4f4f0));
    cairo_fill(cr);
    RoundedRect(cr, x + 2.5, y + 2.5, w - 5, h - 5, 1);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h);
    AddStop(p, 0, Shade(c, 0.15));
    AddStop(p, 1, Shade(c, -0.2));
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
  };
  // Left verge: a blue direction sign and a red-bordered warning triangle.
  items.push_back(
      MakeItem(RoadObjectName(kSignLeftBlue), DrawSign(30, 44, [&](cairo_t* cr, double cx) {
                 // A 26 × 22 board at the top, with an arrow pointing right drawn as one closed
                 // polygon.
                 board(cr, cx - 13, 1, 26, 22, Hex(0x2456b8));
                 cairo_move_to(cr, cx - 7, 15);
                 cairo_line_to(cr, cx - 7, 10);
                 cairo_line_to(cr, cx + 3, 10);
                 cairo_line_to(cr, cx + 3, 6);
                 cairo_line_to(cr, cx + 9, 12);
                 cairo_line_to(cr, cx + 3, 18);
                 cairo_line_to(cr, cx + 3, 14);
                 cairo_line_to(cr, cx - 3, 14);
                 cairo_line_to(cr, cx - 3, 15);
                 cairo_close_path(cr);
                 SetColour(cr, Hex(0xf8f8f8));
                 cairo_fill(cr);
               })));
  items.push_back(
      MakeItem(RoadObjectName(kSignLeftRed), DrawSign(30, 44, [&](cairo_t* cr, double cx) {
                 // The warning triangle is built in three layers, each smaller than the last:
                 // outline, red band, white centre.
                 cairo_move_to(cr, cx, 0.5);
                 cairo_line_to(cr, cx + 14, 23);
                 cairo_line_to(cr, cx - 14, 23);
                 cairo_close_path(cr);
                 SetColour(cr, kOutline);
                 cairo_fill(cr);
                 cairo_move_to(cr, cx, 2.5);
                 cairo_line_to(cr, cx + 12.3, 22);
                 cairo_line_to(cr, cx - 12.3, 22);
                 cairo_close_path(cr);
                 SetColour(cr, Hex(0xd42020));
                 cairo_fill(cr);
                 cairo_move_to(cr, cx, 7.5);
                 cairo_line_to(cr, cx + 7.5, 19.5);
                 cairo_line_to(cr, cx - 7.5, 19.5);
                 cairo_close_path(cr);
                 SetColour(cr, Hex(0xf6f6f0));
                 cairo_fill(cr);
                 SetColour(cr, Hex(0x141414));
                 // The mark is placed with an explicit x, not with Align::Centre.
                 StrokeLabel(cr, "!", cx - 2 * 7 / 6.0 + 0.3, 10.5, 7, 1.6);
               })));
  // Right verge: a blue parking sign and a round speed limit.
  items.push_back(
      MakeItem(RoadObjectName(kSignRightBlue), DrawSign(32, 44, [&](cairo_t* cr, double cx) {
                 board(cr, cx - 12, 1, 24, 22, Hex(0x2456b8));
                 SetColour(cr, Hex(0xf8f8f8));
                 StrokeLabel(cr, "P", cx, 6, 12, 2.4, Align::Centre);
               })));
  items.push_back(
      MakeItem(RoadObjectName(kSignRightRed), DrawSign(32, 44, [&](cairo_t* cr, double cx) {
                 // The speed sign uses three discs of radius 12, 11 and 7.5, for the outline, the
                 // red ring and the white centre.
                 cairo_arc(cr, cx, 12, 12, 0, 2 * M_PI);
                 SetColour(cr, kOutline);
                 cairo_fill(cr);
                 cairo_arc(cr, cx, 12, 11, 0, 2 * M_PI);
                 SetColour(cr, Hex(0xd42020));
                 cairo_fill(cr);
                 cairo_arc(cr, cx, 12, 7.5, 0, 2 * M_PI);
                 SetColour(cr, Hex(0xf6f6f0));
                 cairo_fill(cr);
                 SetColour(cr, Hex(0x141414));
                 StrokeLabel(cr, "80", cx, 8.5, 7, 1.3, Align::Centre);
               })));
  // The two bushes differ in size (36 and 40) and in seed.
  items.push_back(MakeItem(RoadObjectName(kBushLeft), DrawBush(36, 36, 21)));
  items.push_back(MakeItem(RoadObjectName(kBushRight), DrawBush(40, 40, 22)));
  items.push_back(MakeItem(RoadObjectName(kFinishLine), DrawFinishLine()));
  return items;
}

}  // namespace velbrix::datagen::race
