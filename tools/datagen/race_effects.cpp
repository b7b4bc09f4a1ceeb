// Fire and smoke: explosions of every size, hit blasts, exhaust flames, muzzle flashes, and the
// projectiles themselves.

#include <algorithm>
#include <cmath>

#include "datagen/art_common.h"
#include "datagen/race_art.h"
#include "datagen/race_parts.h"

namespace velbrix::datagen::race {

namespace {

// Colour of burning gas by heat: 1 white hot, 0 cold smoke.
Rgb Heat(double h) {
  struct Stop {
    double at;
    uint32_t rgb;
  };
  static const Stop stops[] = {{0.0, 0x2b2725},  {0.12, 0x4a403b}, {0.26, 0x7a2c12},
                               {0.42, 0xd8480e}, {0.6, 0xff9418},  {0.8, 0xffdc48},
                               {1.0, 0xfffce8}};
  h = std::clamp(h, 0.0, 1.0);
  for (size_t i = 1; i < std::size(stops); ++i) {
    if (h <= stops[i].at) {
      const double t = (h - stops[i - 1].at) / (stops[i].at - stops[i - 1].at);
      return Mix(Hex(stops[i - 1].rgb), Hex(stops[i].rgb), t);
    }
  }
  return Hex(stops[std::size(stops) - 1].rgb);
}

struct ExplosionStyle {
  int size;
  int frames;
  int columns;
  int puffs;       // fire and smoke balls
  int sparks;      // bright streaks flying out
  int debris;      // dark fragments
  bool shockwave;  // a ring racing outwards (the mega bomb)
  double heat;     // how hot it starts (1 = white core)
  uint32_t seed;
};

struct Puff {
  double angle, distance, size, delay;
};

void PaintExplosion(cairo_t* cr, const ExplosionStyle& s, int frame) {
  const double c = s.size / 2.0, R = s.size / 2.0 - 1;
  const double t = s.frames > 1 ? static_cast<double>(frame) / (s.frames - 1) : 0;
  Rng rng(s.seed);
  std::vector<Puff> puffs;
  puffs.reserve(s.puffs);
  for (int i = 0; i < s.puffs; ++i) {
    puffs.push_back({rng.Uniform(0, 2 * M_PI), i == 0 ? 0 : rng.Uniform(0.1, 0.48),
                     i == 0 ? 0.46 : rng.Uniform(0.22, 0.38), i == 0 ? 0 : rng.Uniform(0, 0.22)});
  }
  struct Ball {
    double x, y, r, heat;
  };
  std::vector<Ball> balls;
  for (const Puff& p : puffs) {
    const double u = std::clamp((t - p.delay) / (1 - p.delay), 0.0, 1.0);
    if (t < p.delay) continue;
    const double grow = 1 - std::pow(1 - std::min(1.0, u * 2.2), 3);
    const double spread = 0.35 + 0.85 * (1 - std::pow(1 - u, 2));
    double r = p.size * R * (0.3 + 0.75 * grow);
    if (u > 0.55) r *= std::pow(std::max(0.0, 1 - (u - 0.55) / 0.45), 0.9);
    if (r < 0.7) continue;
    const double rise = -0.18 * R * u * u;
    balls.push_back({c + std::cos(p.angle) * p.distance * R * spread,
                     c + std::sin(p.angle) * p.distance * R * spread + rise, r,
                     s.heat - u * 1.25 - p.distance * 0.4});
  }
  std::sort(balls.begin(), balls.end(),
            [](const Ball& a, const Ball& b) { return a.heat < b.heat; });
  // Darker rims first so the cloud keeps a crisp silhouette on any ground.
  for (const Ball& b : balls) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, b.x, b.y, b.r + 0.9, 0, 2 * M_PI);
  }
  SetColour(cr, Hex(0x1c1614));
  cairo_fill(cr);
  for (const Ball& b : balls) {
    const Rgb col = Heat(b.heat);
    cairo_pattern_t* p =
        cairo_pattern_create_radial(b.x - b.r * 0.3, b.y - b.r * 0.35, b.r * 0.1, b.x, b.y, b.r);
    AddStop(p, 0, Shade(Heat(b.heat + 0.18), 0.1));
    AddStop(p, 0.6, col);
    AddStop(p, 1, Shade(col, -0.3));
    cairo_arc(cr, b.x, b.y, b.r, 0, 2 * M_PI);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
  }
  // The first flash: a star of light over the fireball.
  if (t < 0.2) {
    const double k = 1 - t / 0.2;
    const int rays = 8;
    cairo_move_to(cr, c + R * 0.75 * k, c);
    for (int i = 1; i <= rays * 2; ++i) {
      const double a = M_PI * i / rays;
      const double rr = (i % 2 ? 0.22 : 0.75) * R * (0.5 + 0.5 * k);
      cairo_line_to(cr, c + rr * std::cos(a), c + rr * std::sin(a));
    }
    cairo_close_path(cr);
    SetColour(cr, Hex(0xfff8c0));
    cairo_fill(cr);
    cairo_arc(cr, c, c, R * 0.2 * (0.5 + k), 0, 2 * M_PI);
    SetColour(cr, Hex(0xffffff));
    cairo_fill(cr);
  }
  // Sparks and fragments flying out.
  for (int i = 0; i < s.sparks; ++i) {
    const double a = rng.Uniform(0, 2 * M_PI), v = rng.Uniform(0.6, 1.0);
    if (t > 0.55 * v) continue;
    const double d = R * (0.15 + 1.5 * t / 0.55) * v;
    const double len = std::max(1.5, R * 0.18 * (1 - t));
    cairo_move_to(cr, c + std::cos(a) * d, c + std::sin(a) * d);
    cairo_line_to(cr, c + std::cos(a) * (d + len), c + std::sin(a) * (d + len));
    SetColour(cr, Hex(0xffe68a));
    cairo_set_line_width(cr, std::max(1.2, R * 0.05));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
  }
  for (int i = 0; i < s.debris; ++i) {
    const double a = rng.Uniform(0, 2 * M_PI), v = rng.Uniform(0.5, 1.0), sz = rng.Uniform(1.5, 3);
    if (t < 0.08 || t > 0.8) continue;
    const double d = R * (0.25 + 0.95 * (t - 0.08) / 0.72 * v);
    cairo_save(cr);
    cairo_translate(cr, c + std::cos(a) * d, c + std::sin(a) * d + R * 0.25 * t * t);
    cairo_rotate(cr, t * 9 + a);
    cairo_rectangle(cr, -sz / 2, -sz / 2, sz, sz * 0.7);
    cairo_restore(cr);
    SetColour(cr, Hex(0x1e1a18));
    cairo_fill(cr);
  }
  if (s.shockwave && t < 0.75) {
    const double u = t / 0.75;
    const double r = R * (0.25 + 0.72 * (1 - std::pow(1 - u, 2)));
    cairo_arc(cr, c, c, r, 0, 2 * M_PI);
    cairo_set_line_width(cr, std::max(1.2, 6 * (1 - u)));
    SetColour(cr, Mix(Hex(0xf0f8ff), Hex(0x80b0ff), u));
    cairo_stroke(cr);
  }
}

TPictureCollectionItem ExplosionItem(const std::string& name, const ExplosionStyle& s) {
  return PatternItem(name, s.size, s.size, s.frames, s.columns,
                     [&](cairo_t* cr, int i) { PaintExplosion(cr, s, i); });
}

// Two exhaust flames' worth of fire, drawn once in the middle of a 28 x 64 picture whose top
// sits at the car's centre: the flame starts just behind the car's tail.
void PaintEngineFlame(cairo_t* cr, int frame) {
  Rng rng(600 + frame * 17);
  const double x = 15, y0 = 37;
  const double len = 14 + (frame * 5 % 11) + rng.Uniform(0, 3);
  const double wob = rng.Uniform(-1.5, 1.5);
  auto tongue = [&](double width, double length, const Rgb& colour) {
    cairo_move_to(cr, x - width / 2, y0);
    cairo_curve_to(cr, x - width / 2, y0 + length * 0.45, x + wob - width * 0.15, y0 + length * 0.8,
                   x + wob, y0 + length);
    cairo_curve_to(cr, x + wob + width * 0.15, y0 + length * 0.8, x + width / 2, y0 + length * 0.45,
                   x + width / 2, y0);
    cairo_close_path(cr);
    SetColour(cr, colour);
    cairo_fill(cr);
  };
  tongue(8.5, len + 1.5, Hex(0x8a200c));
  tongue(7, len, Hex(0xff6218));
  tongue(5, len * 0.7, Hex(0xffb428));
  tongue(3, len * 0.42, Hex(0xfff6c8));
  cairo_save(cr);
  cairo_translate(cr, x, y0 + 1.5);
  cairo_scale(cr, 2, 1.5);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
  SetColour(cr, Hex(0xd8ecff));
  cairo_fill(cr);
}

// A muzzle flash centred at (32, 16) of a 64 x 54 picture, pointing up the screen.
void PaintMuzzleFlash(cairo_t* cr, int frame) {
  Rng rng(700 + frame * 31);
  const double x = 32, y = 16;
  const double size = frame % 3 == 2 ? 0.6 : 1.0;
  const int rays = 7;
  cairo_move_to(cr, x, y - 13 * size - rng.Uniform(0, 3));
  for (int i = 1; i < rays * 2; ++i) {
    const double a = -M_PI / 2 + M_PI * i / rays;
    double r;
    if (i % 2) {
      r = 2.5 * size;
    } else {
      const bool forward = std::cos(a + M_PI / 2) > 0.3;
      r = (forward ? 9 : 5.5) * size + rng.Uniform(0, 2);
    }
    cairo_line_to(cr, x + r * std::cos(a), y + r * std::sin(a));
  }
  cairo_close_path(cr);
  SetColour(cr, Hex(0xd8560e));
  cairo_set_line_width(cr, 1.6);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke_preserve(cr);
  SetColour(cr, Hex(0xffb234));
  cairo_fill(cr);
  cairo_save(cr);
  cairo_translate(cr, x, y - 2 * size);
  cairo_scale(cr, 2.6 * size, 5 * size);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
  SetColour(cr, Hex(0xffe870));
  cairo_fill(cr);
  cairo_arc(cr, x, y, 2 * size, 0, 2 * M_PI);
  SetColour(cr, Hex(0xffffff));
  cairo_fill(cr);
}

// A glowing slug, pointed at both ends, of w x h.
RgbImage DrawBullet(int w, int h, const Rgb& outer, const Rgb& inner) {
  return DrawPicture(w, h, [&](cairo_t* cr) {
    const double cx = w / 2.0;
    auto slug = [&](double hw, double top, double bottom) {
      cairo_move_to(cr, cx, top);
      cairo_curve_to(cr, cx + hw, top + 2, cx + hw, bottom - 2, cx, bottom);
      cairo_curve_to(cr, cx - hw, bottom - 2, cx - hw, top + 2, cx, top);
      cairo_close_path(cr);
    };
    slug(w / 2.0 + 0.6, 0, h);
    SetColour(cr, Shade(outer, -0.5));
    cairo_fill(cr);
    slug(w / 2.0 - 0.4, 0.8, h - 0.8);
    SetColour(cr, outer);
    cairo_fill(cr);
    slug(w / 2.0 - 1.6, 1.8, h - 2.2);
    SetColour(cr, inner);
    cairo_fill(cr);
  });
}

RgbImage DrawRocket() {
  return DrawPicture(5, 10, [](cairo_t* cr) {
    // Flame.
    cairo_move_to(cr, 1, 8);
    cairo_line_to(cr, 2.5, 10);
    cairo_line_to(cr, 4, 8);
    cairo_close_path(cr);
    SetColour(cr, Hex(0xffb020));
    cairo_fill(cr);
    // Fins and body.
    cairo_rectangle(cr, 0, 6, 5, 2);
    SetColour(cr, Hex(0x40444a));
    cairo_fill(cr);
    cairo_rectangle(cr, 1, 2, 3, 6);
    SetColour(cr, Hex(0xe6e8ec));
    cairo_fill(cr);
    cairo_rectangle(cr, 3, 2, 1, 6);
    SetColour(cr, Hex(0x8a9098));
    cairo_fill(cr);
    // Nose.
    cairo_move_to(cr, 1, 2.5);
    cairo_line_to(cr, 2.5, 0);
    cairo_line_to(cr, 4, 2.5);
    cairo_close_path(cr);
    SetColour(cr, Hex(0xd82020));
    cairo_fill(cr);
  });
}

}  // namespace

std::vector<TPictureCollectionItem> RaceEffectImages() {
  std::vector<TPictureCollectionItem> items;
  // Road objects blowing up, the wrecks, the mega bomb's blast and the spare small one.
  items.push_back(ExplosionItem("ExplosionSmall", {48, 12, 12, 7, 8, 4, false, 1.0, 11}));
  items.push_back(ExplosionItem("ExplosionBig", {80, 16, 8, 12, 12, 8, false, 1.05, 12}));
  items.push_back(ExplosionItem("BombExplosion", {96, 16, 8, 14, 16, 10, true, 1.15, 13}));
  items.push_back(ExplosionItem("ExplosionMicro", {24, 8, 8, 4, 4, 0, false, 0.95, 14}));
  // Hit blasts: a blast runs through its first 17 patterns.
  items.push_back(ExplosionItem("BulletExplosion", {16, 17, 17, 4, 5, 0, false, 0.95, 15}));
  items.push_back(ExplosionItem("RocketExplosion", {32, 17, 17, 7, 8, 3, false, 1.0, 16}));

  items.push_back(PatternItem("EngineFire", 28, 64, 6, 6, PaintEngineFlame));
  items.push_back(PatternItem("GunFire", 64, 54, 6, 6, PaintMuzzleFlash));

  items.push_back(MakeItem("BulletMGMy", DrawBullet(6, 8, Hex(0xff9c1c), Hex(0xfff6b8))));
  items.push_back(MakeItem("BulletMGMonster", DrawBullet(6, 8, Hex(0xf02c20), Hex(0xffd0c0))));
  items.push_back(MakeItem("BulletG", DrawBullet(6, 8, Hex(0x2f9cff), Hex(0xe4f6ff))));
  items.push_back(MakeItem("Rocket", DrawRocket()));
  return items;
}

}  // namespace velbrix::datagen::race
