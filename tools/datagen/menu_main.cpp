// The main menu: the backdrop, the two sliding panels, the six buttons and their captions.

#include <cmath>

#include "datagen/menu_art.h"
#include "datagen/menu_parts.h"

namespace velbrix::datagen::menu {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Where the road meets the sky, and its vanishing point.
constexpr double kHorizon = 292;
// The sun is centred on this x, as are the road and the perspective grid; being left of the
// 800-pixel backdrop's middle, the right side of the scene gets more room.
constexpr double kVanishX = 300;

// Night sky with a setting sun cut by the horizon haze.
void Sky(cairo_t* cr) {
  SetGradient(cr, 0, 0, 0, kHorizon,
              {{0, 0x03040E}, {0.3, 0x0C0A2A}, {0.62, 0x3A1250}, {0.86, 0x9A2450}, {1, 0xFF6A2A}});
  cairo_rectangle(cr, 0, 0, 800, kHorizon);
  cairo_fill(cr);

  Scatter stars(71);
  for (int i = 0; i < 140; ++i) {
    // Stars fall only in the top 55 percent of the sky: y stays below 292 × 0.55 ≈ 160.6.
    const double x = stars.Range(0, 800), y = stars.Range(0, kHorizon * 0.55);
    const double b = stars.Range(0.25, 1.0);
    // Brightness above 0.9 gives a 2 by 2 star, any other a single pixel; flooring puts each one
    // on whole pixels.
    cairo_rectangle(cr, std::floor(x), std::floor(y), b > 0.9 ? 2 : 1, b > 0.9 ? 2 : 1);
    // Alpha fades with height over 0.6 of the horizon, 175.2 pixels; since y stays under 160.6 it
    // never reaches zero. At y 160 the factor is 1 − 160/175.2 ≈ 0.09.
    SetRgb(cr, 0xFFFFFF, b * (1 - y / (kHorizon * 0.6)));
    cairo_fill(cr);
  }

  // The sun, with the horizontal cuts of the heat haze in its lower half.
  const double sunX = kVanishX, sunY = kHorizon - 18, sunR = 96;
  // The clip keeps the glow and the sun above the horizon: the sun's disc, centred at y 274 with
  // radius 96, would reach y 370.
  cairo_save(cr);
  cairo_rectangle(cr, 0, 0, 800, kHorizon);
  cairo_clip(cr);
  cairo_pattern_t* glow =
      cairo_pattern_create_radial(sunX, sunY, sunR * 0.8, sunX, sunY, sunR * 2.6);
  cairo_pattern_add_color_stop_rgba(glow, 0, 1.0, 0.45, 0.25, 0.55);
  cairo_pattern_add_color_stop_rgba(glow, 1, 1.0, 0.2, 0.4, 0.0);
  cairo_set_source(cr, glow);
  cairo_paint(cr);
  cairo_pattern_destroy(glow);
  cairo_new_path(cr);
  cairo_arc(cr, sunX, sunY, sunR, 0, 2 * kPi);
  // Seven haze bands, at y 230 to 290 in steps of 10, grow from 1.5 to 8.7 pixels high towards the
  // horizon. Each rectangle has a negative width, so it runs leftwards from one pixel past the
  // disc's right edge to one past its left.
  for (int i = 0; i < 7; ++i) {
    const double y = sunY - 44 + i * 10;
    const double h = 1.5 + i * 1.2;
    cairo_new_sub_path(cr);
    cairo_rectangle(cr, sunX + sunR + 1, y, -2 * sunR - 2, h);
  }
  // With even-odd, a band over the disc is covered twice and stays unfilled, which cuts the gaps
  // into the sun.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  SetGradient(cr, 0, sunY - sunR, 0, sunY + sunR * 0.5,
              {{0, 0xFFF3A0}, {0.35, 0xFFC23A}, {0.7, 0xFF6A2A}, {1, 0xE8306A}});
  cairo_fill(cr);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  cairo_restore(cr);
}

// Two rows of city blocks along the horizon, the near one with lit windows.
void Skyline(cairo_t* cr) {
  Scatter rnd(1234);
  for (int layer = 0; layer < 2; ++layer) {
    const uint32_t face = layer == 0 ? 0x2A1440 : 0x0C0816;
    double x = -10;
    while (x < 810) {
      const double w = rnd.Range(22, layer == 0 ? 46 : 60);
      const double dist = std::fabs(x + w / 2 - kVanishX);
      // Towers rise away from the sun so the road's end stays open.
      const double base = layer == 0 ? 30 : 14;
      // Extra height scales with the distance from the vanishing point, reaching its full amount
      // at 260 pixels. Example: a near block centred at x 430 has dist 130, so at most 120 × 0.5 =
      // 60 is added to its base of 14.
      double h = base + rnd.Range(0, layer == 0 ? 60 : 120) * std::min(1.0, dist / 260);
      // Blocks within 70 pixels of the vanishing point keep 35 percent of that height, so the end
      // of the road stays visible.
      if (dist < 70) h *= 0.35;
      const double top = kHorizon - h;
      SetRgb(cr, face);
      cairo_rectangle(cr, std::floor(x), top, std::ceil(w), h + 1);
      cairo_fill(cr);
      if (layer == 1) {
        // Antenna on some of the tall ones.
        if (h > 80 && rnd.Next() < 0.5) {
          cairo_rectangle(cr, std::floor(x + w / 2), top - 14, 2, 14);
          cairo_fill(cr);
          cairo_rectangle(cr, std::floor(x + w / 2) - 1, top - 16, 4, 3);
          SetRgb(cr, 0xFF3030);
          cairo_fill(cr);
        }
        // Windows.
        for (double wy = top + 5; wy < kHorizon - 6; wy += 7) {
          for (double wx = x + 4; wx < x + w - 5; wx += 6) {
            const double r = rnd.Next();
            if (r < 0.38) {
              SetRgb(cr, r < 0.08 ? 0x9FD8FF : (r < 0.25 ? 0xFFD27A : 0xFFB04A), 0.85);
              cairo_rectangle(cr, std::floor(wx), std::floor(wy), 3, 3);
              cairo_fill(cr);
            }
          }
        }
      }
      // Far blocks may overlap by up to 6 pixels; near blocks are spaced 0 to 6 apart.
      x += w + (layer == 0 ? rnd.Range(-6, 4) : rnd.Range(0, 6));
    }
  }
}

// Screen x of a point on the road `offset` road units from the centre line at screen height y.
double RoadX(double offset, double y) {
  // The offset shrinks linearly from full size at the bottom row (y 600) to zero at the horizon.
  // Example: at y 446, (446 − 292)/308 = 0.5, so offset 470 lands at x 535.
  return kVanishX + offset * (y - kHorizon) / (600 - kHorizon);
}

// Screen height of the road at depth z (1 = the bottom of the screen).
double DepthY(double z) {
  // Depth 1 gives y 600 and depth 2 gives 446; larger depths approach the horizon, and depths
  // below 1 fall under the picture.
  return kHorizon + (600 - kHorizon) / z;
}

// The highway running to the sun, with lane markings and the light trails of fast traffic.
void Road(cairo_t* cr) {
  // Ground with a perspective grid.
  SetGradient(cr, 0, kHorizon, 0, 600, {{0, 0x2A0C30}, {0.25, 0x12081C}, {1, 0x05040A}});
  cairo_rectangle(cr, 0, kHorizon, 800, 600 - kHorizon);
  cairo_fill(cr);
  cairo_set_line_width(cr, 1);
  // The 49 grid rays are drawn out to y 1400, past the bottom of the picture, and are spaced 160
  // pixels apart where they cross y 600.
  for (int i = -24; i <= 24; ++i) {
    cairo_move_to(cr, kVanishX, kHorizon);
    cairo_line_to(cr, RoadX(i * 160.0, 1400), 1400);
  }
  for (int i = 0; i < 60; ++i) {
    // The first line, depth 0.8, lies at y ≈ 677, below the picture; the next, depth 1.7, lies at
    // y ≈ 473.
    const double y = DepthY(0.8 + i * 0.9);
    cairo_move_to(cr, 0, y);
    cairo_line_to(cr, 800, y);
  }
  SetRgb(cr, 0xB03CFF, 0.22);
  // All grid lines go out in one stroke, so crossings near the vanishing point are covered once
  // rather than darkening where they overlap.
  cairo_stroke(cr);

  // Asphalt.
  const double half = 470;
  // A 4-pixel tip at the horizon widens to x −170 and 770 at the bottom, so the left edge runs off
  // the picture.
  cairo_move_to(cr, kVanishX - 2, kHorizon);
  cairo_line_to(cr, kVanishX + 2, kHorizon);
  cairo_line_to(cr, RoadX(half, 600), 600);
  cairo_line_to(cr, RoadX(-half, 600), 600);
  cairo_close_path(cr);
  SetGradient(cr, 0, kHorizon, 0, 600, {{0, 0x3A2A44}, {0.3, 0x1E1A26}, {1, 0x121216}});
  cairo_fill(cr);

  // Kerbs: red and white blocks growing towards the viewer.
  for (double side : {-1.0, 1.0}) {
    for (int i = 0; i < 200; ++i) {
      // Each kerb block spans 0.45 of depth. Example: block 0 spans depths 0.3 to 0.75, which lie
      // at y ≈ 1319 and ≈ 703, below the picture; later blocks shrink towards the horizon. Parity
      // alternates red and white.
      const double ya = DepthY(0.3 + (i + 1) * 0.45), yb = DepthY(0.3 + i * 0.45);
      cairo_move_to(cr, RoadX(side * half, ya), ya);
      cairo_line_to(cr, RoadX(side * (half + 26), ya), ya);
      cairo_line_to(cr, RoadX(side * (half + 26), yb), yb);
      cairo_line_to(cr, RoadX(side * half, yb), yb);
      cairo_close_path(cr);
      SetRgb(cr, i % 2 ? 0xF2F2F2 : 0xD8201C);
      cairo_fill(cr);
    }
  }

  // Edge lines and the dashed lane lines, spaced in depth.
  for (double side : {-1.0, 1.0}) {
    // Each edge line is a sliver from a point on the horizon to a 14-unit base, offsets 444 to 458
    // at the bottom.
    cairo_move_to(cr, RoadX(side * (half - 12), kHorizon), kHorizon);
    cairo_line_to(cr, RoadX(side * (half - 12), 600), 600);
    cairo_line_to(cr, RoadX(side * (half - 26), 600), 600);
    cairo_close_path(cr);
  }
  SetRgb(cr, 0xF0E6D0);
  cairo_fill(cr);
  // Offsets of ±157 are about a third of the 470-unit half-width, which splits the road into three
  // lanes.
  for (double lane : {-157.0, 157.0}) {
    for (int i = 0; i < 30; ++i) {
      // Each dash spans 0.8 of depth and is followed by a gap of 0.8. Example: dash 1 spans depths
      // 2.1 to 2.9, from y ≈ 439 up to ≈ 398.
      const double z0 = 0.5 + i * 1.6, z1 = z0 + 0.8;
      const double ya = DepthY(z1), yb = DepthY(z0);
      const double w = 7;
      cairo_move_to(cr, RoadX(lane - w, ya), ya);
      cairo_line_to(cr, RoadX(lane + w, ya), ya);
      cairo_line_to(cr, RoadX(lane + w, yb), yb);
      cairo_line_to(cr, RoadX(lane - w, yb), yb);
      cairo_close_path(cr);
    }
  }
  SetRgb(cr, 0xFFD25A);
  cairo_fill(cr);

  // Light trails: red tail lights going away, white head lights coming on.
  struct Trail {
    double Offset, Width;
    uint32_t Rgb;
  };
  const Trail trails[] = {{-330, 10, 0xFF2A2A}, {-250, 6, 0xFF5A30}, {-70, 8, 0xFF3A20},
                          {60, 7, 0xFFFFFF},    {250, 10, 0xBFE6FF}, {340, 6, 0xFFF0C0}};
  for (const Trail& t : trails) {
    for (int pass = 0; pass < 3; ++pass) {
      // Three passes draw the trail from widest and faintest to narrowest. Example: Width 10 gives
      // half-widths of 27, 18 and 9 with alphas 0.18, 0.30 and 0.95.
      const double w = t.Width * (3 - pass) * 0.9;
      const double alpha = pass == 2 ? 0.95 : 0.18 + pass * 0.12;
      cairo_move_to(cr, RoadX(t.Offset - w, kHorizon + 4), kHorizon + 4);
      cairo_line_to(cr, RoadX(t.Offset + w, kHorizon + 4), kHorizon + 4);
      cairo_line_to(cr, RoadX(t.Offset + w, 600), 600);
      cairo_line_to(cr, RoadX(t.Offset - w, 600), 600);
      cairo_close_path(cr);
      // Each trail's alpha is zero at the horizon and full at the bottom, so it fades into the
      // distance.
      cairo_pattern_t* p = cairo_pattern_create_linear(0, kHorizon, 0, 600);
      const double r = ((t.Rgb >> 16) & 0xFF) / 255.0, g = ((t.Rgb >> 8) & 0xFF) / 255.0,
                   b = (t.Rgb & 0xFF) / 255.0;
      cairo_pattern_add_color_stop_rgba(p, 0, r, g, b, 0);
      cairo_pattern_add_color_stop_rgba(p, 0.45, r, g, b, alpha * 0.6);
      cairo_pattern_add_color_stop_rgba(p, 1, r, g, b, alpha);
      cairo_set_source(cr, p);
      cairo_fill(cr);
      cairo_pattern_destroy(p);
    }
  }

  // Haze where the road meets the sky.
  cairo_pattern_t* haze = cairo_pattern_create_linear(0, kHorizon - 14, 0, kHorizon + 40);
  cairo_pattern_add_color_stop_rgba(haze, 0, 1.0, 0.45, 0.3, 0.0);
  cairo_pattern_add_color_stop_rgba(haze, 0.3, 1.0, 0.5, 0.35, 0.55);
  cairo_pattern_add_color_stop_rgba(haze, 1, 0.6, 0.1, 0.4, 0.0);
  cairo_set_source(cr, haze);
  cairo_rectangle(cr, 0, kHorizon - 14, 800, 54);
  cairo_fill(cr);
  cairo_pattern_destroy(haze);
}

// Streaks racing out of the vanishing point, and darkened corners.
void SpeedAndVignette(cairo_t* cr) {
  Scatter rnd(99);
  cairo_save(cr);
  // Streaks are clipped to start 6 pixels below the horizon, so none cross into the sky.
  cairo_rectangle(cr, 0, kHorizon + 6, 800, 600 - kHorizon);
  cairo_clip(cr);
  for (int i = 0; i < 60; ++i) {
    // Angles stay 0.12 radians clear of horizontal, so the sine is positive and every streak runs
    // downward from the vanishing point.
    const double a = rnd.Range(0.12, kPi - 0.12);
    const double r0 = rnd.Range(120, 380), r1 = r0 + rnd.Range(60, 220);
    // Scaling the vertical part by 0.6 squashes the fan into an ellipse.
    const double dx = std::cos(a), dy = std::sin(a) * 0.6;
    cairo_move_to(cr, kVanishX + dx * r0, kHorizon + dy * r0);
    cairo_line_to(cr, kVanishX + dx * r1, kHorizon + dy * r1);
    cairo_set_line_width(cr, rnd.Range(0.8, 2.0));
    SetRgb(cr, 0xFFFFFF, rnd.Range(0.04, 0.12));
    cairo_stroke(cr);
  }
  cairo_restore(cr);
  // The vignette runs from clear inside a radius of 220 around (360, 300) to 75 percent black at a
  // radius of 620 around (400, 300); paint lays it over the whole picture.
  cairo_pattern_t* v = cairo_pattern_create_radial(kVanishX + 60, 300, 220, 400, 300, 620);
  cairo_pattern_add_color_stop_rgba(v, 0, 0, 0, 0, 0);
  cairo_pattern_add_color_stop_rgba(v, 1, 0, 0, 0, 0.75);
  cairo_set_source(cr, v);
  cairo_paint(cr);
  cairo_pattern_destroy(v);
}

TPictureCollectionItem Backdrop(const std::string& name) {
  // Each layer paints over the one before, so this order keeps the road over the skyline's foot
  // and the vignette over everything.
  auto [canvas, cr] = Begin(800, 600);
  Sky(cr);
  Skyline(cr);
  Road(cr);
  SpeedAndVignette(cr);
  cairo_destroy(cr);
  return Finish(name, canvas, 0, 0, false);
}

// Brushed metal: a vertical gradient with fine horizontal grain.
void BrushedMetal(cairo_t* cr, double x, double y, double w, double h, uint32_t top,
                  uint32_t bottom, uint32_t seed) {
  SetGradient(cr, 0, y, 0, y + h, {{0, top}, {1, bottom}});
  cairo_rectangle(cr, x, y, w, h);
  cairo_fill(cr);
  Scatter rnd(seed);
  cairo_set_line_width(cr, 1);
  // Grain lines sit at half-pixel rows, so each 1-pixel stroke covers exactly one row. Each row
  // starts up to 40 pixels left of x, so the rows do not line up.
  for (double gy = y + 0.5; gy < y + h; gy += 1) {
    double gx = x + rnd.Range(-40, 0);
    while (gx < x + w) {
      const double len = rnd.Range(20, 120);
      cairo_move_to(cr, gx, gy);
      cairo_line_to(cr, gx + len, gy);
      SetRgb(cr, rnd.Next() < 0.5 ? 0xFFFFFF : 0x000000, rnd.Range(0.02, 0.07));
      cairo_stroke(cr);
      gx += len + rnd.Range(5, 40);
    }
  }
}

TPictureCollectionItem UpPanel() {
  const int w = 800, h = kUpPanelHeight;
  auto [canvas, cr] = Begin(w, h);
  // Outline: a full-width bar with a deeper tab on the left that carries the logo.
  const double bar = 62, tab = h - 3, tabEnd = 470;
  // The context is copied in: clang 14 cannot capture a structured binding.
  auto shape = [&, cr = cr](double inset) {
    // Inset raises the bottom edges by inset and moves the diagonal left by 0.4 × inset. Example:
    // inset 1.5 puts the bar's edge at y 60.5 and the diagonal's top end at x 509.4.
    cairo_new_path(cr);
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, w, 0);
    cairo_line_to(cr, w, bar - inset);
    cairo_line_to(cr, tabEnd + 40 - inset * 0.4, bar - inset);
    cairo_line_to(cr, tabEnd - inset * 0.4, tab - inset);
    cairo_line_to(cr, 0, tab - inset);
    cairo_close_path(cr);
  };
  // Orange trim under the bar, then the dark outline and the metal.
  cairo_save(cr);
  // Cairo stores a path in device space when it is built, so the shifted outline stays shifted
  // after the restore below.
  cairo_translate(cr, 0, 3);
  shape(0);
  cairo_restore(cr);
  SetRgb(cr, kInk);
  cairo_fill(cr);
  cairo_save(cr);
  cairo_translate(cr, 0, 2);
  shape(1);
  cairo_restore(cr);
  // This orange shape, lowered 2 pixels, is mostly covered by the ink outline filled next. Only
  // its strip below that outline stays visible as the trim.
  SetGradient(cr, 0, 0, 0, h, {{0, kAccentHot}, {1, kAccentDeep}});
  cairo_fill(cr);
  shape(0);
  SetRgb(cr, kInk);
  cairo_fill(cr);
  shape(1.5);
  cairo_save(cr);
  // The clip holds the metal, the top highlight and the vents inside the 1.5-pixel inset outline
  // until the restore below.
  cairo_clip(cr);
  BrushedMetal(cr, 0, 0, w, h, 0x5A6676, 0x1C232D, 17);
  // Highlight along the top and a darker band under it.
  SetGradient(cr, 0, 0, 0, 8, {{0, 0xE8F0F8}, {1, 0x5A6676}});
  cairo_rectangle(cr, 0, 0, w, 3);
  cairo_fill(cr);
  // Vent grille on the right.
  for (int i = 0; i < 10; ++i) {
    // There are ten vents, 16 pixels apart from x 600 to 744. A light line runs down each slanted
    // edge at half-pixel rows.
    const double vx = 600 + i * 16;
    SlantedRect(cr, vx, 16, 9, 30, 6);
    SetRgb(cr, 0x07090C);
    cairo_fill(cr);
    cairo_move_to(cr, vx + 9, 16.5);
    cairo_line_to(cr, vx + 3, 45.5);
    SetRgb(cr, 0x8A96A6, 0.8);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  }
  // Recessed logo plate.
  cairo_restore(cr);
  cairo_new_path(cr);
  // The logo plate follows the tab's outline, with its corner cut from (tabEnd − 6, bar − 4) to
  // (tabEnd − 42, tab − 11).
  cairo_move_to(cr, 14, 12);
  cairo_line_to(cr, tabEnd - 6, 12);
  cairo_line_to(cr, tabEnd - 6, bar - 4);
  cairo_line_to(cr, tabEnd - 42, tab - 11);
  cairo_line_to(cr, 14, tab - 11);
  cairo_close_path(cr);
  SetGradient(cr, 0, 12, 0, tab - 11, {{0, 0x06080C}, {0.5, 0x141B26}, {1, 0x222C3A}});
  cairo_fill_preserve(cr);
  SetRgb(cr, 0x8A96A6, 0.6);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  Logo(cr, 92, 80, 66);
  Label(cr, "STREET  COMBAT  RACING", 382, 92, Font{10, true, true}, Align::Right, kAccentHot, kInk,
        1.2);
  for (double rx : {22.0, 456.0})
    Rivet(cr, rx, 20, 3);
  for (double rx : {520.0, 588.0, 786.0})
    Rivet(cr, rx, 14, 3);
  for (double rx : {520.0, 786.0})
    Rivet(cr, rx, 48, 3);
  Label(cr, "v.2.0", 760, 56, Font{11, true, true}, Align::Right, kSteelLight, kInk, 1.2);
  cairo_destroy(cr);
  return Finish("UpPanel", canvas);
}

// A key top with a legend, for the control hints.
void KeyCap(cairo_t* cr, double x, double y, double w, const std::string& legend, int arrow) {
  RoundedRect(cr, x, y, w, 20, 4);
  SetRgb(cr, kInk);
  cairo_fill(cr);
  RoundedRect(cr, x + 1, y + 1, w - 2, 18, 3.5);
  SetGradient(cr, 0, y, 0, y + 20, {{0, 0xF0F4F8}, {0.5, 0xB8C2CE}, {1, 0x6A7686}});
  cairo_fill(cr);
  // Arrow 1 points up and −1 points down, with the tip 5 pixels from the centre and the base 4
  // pixels on the other side; the legend is drawn only when arrow is 0.
  if (arrow != 0) {
    const double cx = x + w / 2, cy = y + 10;
    cairo_move_to(cr, cx, cy - 5 * arrow);
    cairo_line_to(cr, cx + 5, cy + 4 * arrow);
    cairo_line_to(cr, cx - 5, cy + 4 * arrow);
    cairo_close_path(cr);
    SetRgb(cr, 0x1A2028);
    cairo_fill(cr);
  } else {
    Label(cr, legend, x + w / 2, y + 14.5, Font{10, true, false}, Align::Centre, 0x1A2028, 0, 0);
  }
}

TPictureCollectionItem DownPanel() {
  const int w = kDownPanelWidth, h = kDownPanelHeight;
  auto [canvas, cr] = Begin(w, h);
  const double slant = 40;
  // The body is slant pixels wider than the picture, so its right end lies outside the canvas.
  SlantedRect(cr, 0, 0, w + slant, h, slant);
  SetRgb(cr, kInk);
  cairo_fill(cr);
  SlantedRect(cr, 2, 2, w + slant, 4, 4);
  SetGradient(cr, 0, 0, w, 0, {{0, kAccentDeep}, {0.4, kAccentHot}, {1, kAccent}});
  cairo_fill(cr);
  cairo_save(cr);
  // The metal is clipped to the part of the body below the orange band at y 2 to 6.
  SlantedRect(cr, 2, 8, w + slant, h - 8, slant - 8);
  cairo_clip(cr);
  BrushedMetal(cr, 0, 8, w, h - 8, 0x46505E, 0x12171E, 23);
  cairo_restore(cr);
  // Control hints.
  const Font hint{11, true, false};
  double x = 52;
  // The hint baseline ty matches the baseline KeyCap uses for legends, y + 14.5, so labels line up
  // with the key text.
  const double ky = 26, ty = ky + 14.5;
  KeyCap(cr, x, ky, 22, "", 1);
  KeyCap(cr, x + 25, ky, 22, "", -1);
  Label(cr, "SELECT", x + 54, ty, hint, Align::Left, kSteelLight, kInk, 1.2);
  // Each group moves x on by its label's offset, its measured width and a 22-pixel gap, so the
  // spacing follows the font. Example: the arrows sit at 52 and 77 and SELECT at 106.
  x += 54 + TextWidth(cr, "SELECT", hint) + 22;
  KeyCap(cr, x, ky, 46, "ENTER", 0);
  Label(cr, "CONFIRM", x + 53, ty, hint, Align::Left, kSteelLight, kInk, 1.2);
  x += 53 + TextWidth(cr, "CONFIRM", hint) + 22;
  KeyCap(cr, x, ky, 34, "ESC", 0);
  Label(cr, "BACK", x + 41, ty, hint, Align::Left, kSteelLight, kInk, 1.2);
  Label(cr, "\xC2\xA9 2006 VELBRIX TEAM", w - 18, ty, Font{10, true, true}, Align::Right, kSteel,
        kInk, 1.0);
  for (double rx : {w - 10.0}) {
    Rivet(cr, rx, 16, 2.5);
    Rivet(cr, rx, h - 10, 2.5);
  }
  cairo_destroy(cr);
  return Finish("DownPanel", canvas);
}

}  // namespace

std::vector<TPictureCollectionItem> MakeMainMenuPictures() {
  std::vector<TPictureCollectionItem> items;
  items.push_back(Backdrop("MMBackground"));
  // The same backdrop under its longer name.
  TPictureCollectionItem copy = items.back();
  copy.Name = "MainMenuBackground";
  items.push_back(std::move(copy));
  items.push_back(UpPanel());
  items.push_back(DownPanel());
  return items;
}

}  // namespace velbrix::datagen::menu
