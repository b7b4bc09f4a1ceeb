// Fire and smoke: explosions of every size, hit blasts, exhaust flames, muzzle flashes, and the
// projectiles themselves.

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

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
  int sparks;       // bright streaks flying out
  int debris;       // dark fragments and glowing embers
  int wreckParts;   // wheels and body panels thrown out of a wrecked car
  bool shockwave;   // a ring racing outwards (the mega bomb)
  bool afterBlast;  // a second fireball bursting out of the first (the wrecks)
  double heat;      // how hot it starts (1 = white core)
  uint32_t seed;
};

// One fireball of the cloud: where it bursts, when (0..1 of the explosion), and how big.
struct Fireball {
  double x, y, start, reach;
  uint32_t seed;
};

// Smoke grey for billows of brightness 0..1.
Rgb Smoke(double b) {
  return Mix(Hex(0x262220), Hex(0x77706a), std::clamp(b, 0.0, 1.0));
}

// Fills the cell pixel by pixel with the fire and smoke cloud at time t (0 bang .. 1 gone):
// each fireball grows fast to its reach with a ragged, boiling edge, cools from white through
// yellow and orange into smoke, and the smoke then breaks up into thinning wisps.
void PaintCloud(cairo_t* cr, const ExplosionStyle& s, const std::vector<Fireball>& balls,
                double t) {
  const int n = s.size;
  const double R = n / 2.0 - 0.5;
  cairo_surface_t* cloud = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, n, n);
  cairo_surface_flush(cloud);
  unsigned char* data = cairo_image_surface_get_data(cloud);
  const int stride = cairo_image_surface_get_stride(cloud);
  std::vector<uint8_t> covered(static_cast<size_t>(n) * n, 0);
  for (int y = 0; y < n; ++y) {
    uint32_t* row = reinterpret_cast<uint32_t*>(data + y * stride);
    for (int x = 0; x < n; ++x) {
      bool found = false;
      double bestHeat = -9, bestBody = 0, bestBillow = 0, bestLight = 0;
      for (const Fireball& b : balls) {
        if (t < b.start) continue;
        const double u = (t - b.start) / (1 - b.start);
        const double grow = 1 - std::pow(1 - std::min(1.0, u / 0.4), 3);
        const double radius = b.reach * R * (0.3 + 0.62 * grow);
        // The smoke drifts a little up the screen as it cools.
        const double dx = x + 0.5 - b.x, dy = y + 0.5 - b.y + R * 0.1 * u * u;
        const double d = std::hypot(dx, dy) / radius;
        const double swirl =
            FractalNoise(dx / radius * 1.7 + 7.3, dy / radius * 1.7 - u * 1.4, b.seed, 3);
        const double edge = 0.62 + 0.45 * swirl;
        if (d > edge) continue;
        const double body = 1 - d / edge;
        const double billow =
            FractalNoise(dx / radius * 3.4 - 3.1, dy / radius * 3.4 + u * 2.3, b.seed + 17, 2);
        // Past its middle the smoke thins from the rim inwards and tears into wisps.
        const double fade = std::clamp((u - 0.45) / 0.55, 0.0, 1.0);
        if (fade > 0 && body * 0.75 + billow * 0.65 - 0.3 < fade * 0.8) continue;
        const double heat = s.heat * (1.1 - 1.75 * u) + 0.55 * body - 0.25 + 0.4 * (billow - 0.5);
        if (heat > bestHeat) {
          found = true;
          bestHeat = heat, bestBody = body, bestBillow = billow;
          bestLight = (swirl - 0.5) * 0.6 - (dx + dy) / (radius * 3);
        }
      }
      if (!found) {
        row[x] = 0;
        continue;
      }
      covered[static_cast<size_t>(y) * n + x] = 1;
      Rgb col = bestHeat > 0.14 ? Heat(bestHeat) : Smoke(bestBillow * 0.8 + bestLight * 0.6);
      if (bestHeat <= 0.14 && bestHeat > 0.02) col = Mix(col, Heat(0.3), (bestHeat - 0.02) * 3);
      col = Shade(col, bestLight * 0.35 - (1 - bestBody) * 0.15);
      auto byte = [](double v) { return static_cast<uint32_t>(std::clamp(v, 0.0, 1.0) * 255); };
      row[x] = 0xFF000000u | byte(col.r) << 16 | byte(col.g) << 8 | byte(col.b);
    }
  }
  // While it burns the cloud keeps a dark rim, so it stands out from the road and the cars.
  if (t < 0.5) {
    for (int y = 0; y < n; ++y) {
      uint32_t* row = reinterpret_cast<uint32_t*>(data + y * stride);
      for (int x = 0; x < n; ++x) {
        if (covered[static_cast<size_t>(y) * n + x]) continue;
        bool next = false;
        for (auto [ox, oy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) {
          const int px = x + ox, py = y + oy;
          if (px >= 0 && py >= 0 && px < n && py < n && covered[static_cast<size_t>(py) * n + px])
            next = true;
        }
        if (next) row[x] = 0xFF1C1614u;
      }
    }
  }
  cairo_surface_mark_dirty(cloud);
  cairo_set_source_surface(cr, cloud, 0, 0);
  cairo_paint(cr);
  cairo_surface_destroy(cloud);
}

// A wheel or a bent body panel tumbling out of the wreck.
void PaintWreckPart(cairo_t* cr, int kind, double size, double spin, const Rgb& paint) {
  cairo_save(cr);
  cairo_rotate(cr, spin);
  if (kind == 0) {
    cairo_arc(cr, 0, 0, size * 0.55, 0, 2 * M_PI);
    SetColour(cr, Hex(0x141414));
    cairo_fill(cr);
    cairo_arc(cr, 0, 0, size * 0.25, 0, 2 * M_PI);
    SetColour(cr, Hex(0x9aa0a8));
    cairo_fill(cr);
  } else {
    cairo_move_to(cr, -size * 0.6, -size * 0.3);
    cairo_line_to(cr, size * 0.5, -size * 0.45);
    cairo_line_to(cr, size * 0.65, size * 0.2);
    cairo_line_to(cr, -size * 0.2, size * 0.4);
    cairo_close_path(cr);
    SetColour(cr, paint);
    cairo_fill_preserve(cr);
    SetColour(cr, Hex(0x141210));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  }
  cairo_restore(cr);
}

void PaintExplosion(cairo_t* cr, const ExplosionStyle& s, int frame) {
  const double c = s.size / 2.0, R = s.size / 2.0 - 1;
  const double t = s.frames > 1 ? static_cast<double>(frame) / (s.frames - 1) : 0;
  Rng rng(s.seed);
  std::vector<Fireball> balls{{c, c, 0, 1, s.seed}};
  if (s.afterBlast) {
    const double a = rng.Uniform(0, 2 * M_PI);
    balls.push_back(
        {c + std::cos(a) * R * 0.22, c + std::sin(a) * R * 0.22, 0.22, 0.78, s.seed + 5});
  }
  PaintCloud(cr, s, balls, t);

  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  // The first flash: a star of light over the fireball.
  if (t < 0.16) {
    const double k = 1 - t / 0.16;
    const int rays = 10;
    cairo_move_to(cr, c + R * 0.9 * k, c);
    for (int i = 1; i <= rays * 2; ++i) {
      const double a = M_PI * i / rays;
      const double rr = (i % 2 ? 0.2 : (i % 4 ? 0.65 : 0.92)) * R * (0.45 + 0.55 * k);
      cairo_line_to(cr, c + rr * std::cos(a), c + rr * std::sin(a));
    }
    cairo_close_path(cr);
    SetColour(cr, Hex(0xfff4b0));
    cairo_fill(cr);
    cairo_arc(cr, c, c, R * 0.24 * (0.5 + k), 0, 2 * M_PI);
    SetColour(cr, Hex(0xffffff));
    cairo_fill(cr);
  }
  // Sparks racing out past the fireball.
  for (int i = 0; i < s.sparks; ++i) {
    const double a = rng.Uniform(0, 2 * M_PI), v = rng.Uniform(0.6, 1.0);
    if (t > 0.5 * v) continue;
    const double d = R * (0.2 + 1.6 * t / 0.5) * v;
    const double len = std::max(1.5, R * 0.2 * (1 - t * 1.6));
    cairo_move_to(cr, c + std::cos(a) * d, c + std::sin(a) * d);
    cairo_line_to(cr, c + std::cos(a) * (d + len), c + std::sin(a) * (d + len));
    SetColour(cr, Hex(0xffe68a));
    cairo_set_line_width(cr, std::max(1.2, R * 0.05));
    cairo_stroke(cr);
  }
  // Fragments thrown clear of the cloud, some still glowing; they slow down and fall away.
  for (int i = 0; i < s.debris; ++i) {
    const double a = rng.Uniform(0, 2 * M_PI), v = rng.Uniform(0.55, 1.0);
    const double sz = rng.Uniform(1.4, std::max(1.8, R * 0.09));
    const bool ember = rng.Int(3) == 0;
    const double end = rng.Uniform(0.7, 0.95);
    if (t < 0.05 || t > end) continue;
    const double u = (t - 0.05) / (end - 0.05);
    const double d = R * (0.25 + 0.75 * (1 - (1 - u) * (1 - u)) * v);
    const double shrink = u > 0.7 ? 1 - (u - 0.7) / 0.3 * 0.5 : 1;
    cairo_save(cr);
    cairo_translate(cr, c + std::cos(a) * d, c + std::sin(a) * d);
    cairo_rotate(cr, t * 11 + a);
    cairo_rectangle(cr, -sz * shrink / 2, -sz * shrink / 2, sz * shrink, sz * shrink * 0.7);
    cairo_restore(cr);
    SetColour(cr, ember && u < 0.6 ? Heat(0.75 - u * 0.6) : Hex(0x1e1a18));
    cairo_fill(cr);
  }
  const Rgb panels[] = {Hex(0x8a2a22), Hex(0x5e646c), Hex(0x2f4f7a)};
  const double partsAngle = rng.Uniform(0, 2 * M_PI);
  for (int i = 0; i < s.wreckParts; ++i) {
    const double a = partsAngle + 2 * M_PI * (i + rng.Uniform(-0.2, 0.2)) / s.wreckParts;
    const double v = rng.Uniform(0.7, 1.0);
    const double spinRate = rng.Uniform(8, 16) * (rng.Int(2) ? 1 : -1);
    if (t < 0.12 || t > 0.86) continue;
    const double u = (t - 0.12) / 0.74;
    const double d = R * (0.5 + 0.35 * (1 - (1 - u) * (1 - u)) * v);
    cairo_save(cr);
    cairo_translate(cr, c + std::cos(a) * d, c + std::sin(a) * d);
    PaintWreckPart(cr, i % 2, R * 0.2 * (1 - 0.3 * u), spinRate * t, panels[i % 3]);
    cairo_restore(cr);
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

// A muzzle flash in a 64 x 54 picture, pointing up the screen. The car draws this one picture
// at every barrel it fires with its own anchor, which puts the barrels' mouths at y 18 to 23 of
// the picture and the single roof launcher's rocket noses at about y 28: so the flash bursts
// from (32, 21) and licks back down to y 29, over the launcher's mouth.
void PaintMuzzleFlash(cairo_t* cr, int frame) {
  Rng rng(700 + frame * 31);
  const double x = 32, y = 21;
  const double size = frame % 3 == 2 ? 0.65 : 1.0;
  // The tongue of fire blown back along the barrel.
  cairo_move_to(cr, x - 2.2 * size, y);
  cairo_curve_to(cr, x - 1.8 * size, y + 4, x - 0.6, y + 6.5, x, y + 8 + rng.Uniform(0, 1));
  cairo_curve_to(cr, x + 0.6, y + 6.5, x + 1.8 * size, y + 4, x + 2.2 * size, y);
  cairo_close_path(cr);
  SetColour(cr, Hex(0xff8a1c));
  cairo_fill(cr);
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

// The player's machine-gun round: a slim tracer, pointed at the front, with a glowing tail.
RgbImage DrawTracer(int w, int h) {
  return DrawPicture(w, h, [&](cairo_t* cr) {
    const double cx = w / 2.0;
    auto needle = [&](double hw, double top, double bottom) {
      cairo_move_to(cr, cx, top);
      cairo_curve_to(cr, cx + hw, top + 2, cx + hw, bottom - 1, cx, bottom);
      cairo_curve_to(cr, cx - hw, bottom - 1, cx - hw, top + 2, cx, top);
      cairo_close_path(cr);
    };
    needle(1.9, 0, h);
    SetColour(cr, Hex(0xb85a08));
    cairo_fill(cr);
    needle(1.3, 0.6, h - 1.2);
    SetColour(cr, Hex(0xffa82a));
    cairo_fill(cr);
    needle(0.7, 1, h * 0.6);
    SetColour(cr, Hex(0xfffbe0));
    cairo_fill(cr);
  });
}

// A hostile machine-gun round: a round, hot red ball with a dark ring, as wide as it is long.
RgbImage DrawOrb(int w, int h) {
  return DrawPicture(w, h, [&](cairo_t* cr) {
    const double cx = w / 2.0, cy = h / 2.0, r = std::min(w, h) / 2.0;
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    SetColour(cr, Hex(0x5a0c08));
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, r - 0.9, 0, 2 * M_PI);
    SetColour(cr, Hex(0xf02c20));
    cairo_fill(cr);
    cairo_arc(cr, cx - 0.4, cy - 0.4, r - 2.1, 0, 2 * M_PI);
    SetColour(cr, Hex(0xffd8c8));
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
  // {size, frames, columns, sparks, debris, wreck parts, shockwave, after-blast, heat, seed}.
  // Road objects blowing up; traffic wrecks and the player's own; the mega bomb's blast; the
  // spare small one.
  items.push_back(ExplosionItem("ExplosionSmall", {48, 12, 12, 8, 8, 0, false, false, 1.0, 11}));
  items.push_back(ExplosionItem("ExplosionBig", {80, 16, 8, 14, 16, 4, false, true, 1.1, 12}));
  items.push_back(ExplosionItem("BombExplosion", {96, 16, 8, 16, 14, 2, true, true, 1.15, 13}));
  items.push_back(ExplosionItem("ExplosionMicro", {24, 8, 8, 4, 2, 0, false, false, 0.95, 14}));
  // Hit blasts: a blast runs through its first 17 patterns.
  items.push_back(ExplosionItem("BulletExplosion", {16, 17, 17, 5, 0, 0, false, false, 0.95, 15}));
  items.push_back(ExplosionItem("RocketExplosion", {32, 17, 17, 8, 5, 0, false, false, 1.0, 16}));

  items.push_back(PatternItem("EngineFire", 28, 64, 6, 6, PaintEngineFlame));
  items.push_back(PatternItem("GunFire", 64, 54, 6, 6, PaintMuzzleFlash));

  // The player's rounds are slim tracers, the hostile ones round balls; the twin guns' blue
  // slugs are fired by both sides.
  items.push_back(MakeItem("BulletMGMy", DrawTracer(6, 8)));
  items.push_back(MakeItem("BulletMGMonster", DrawOrb(6, 8)));
  items.push_back(MakeItem("BulletG", DrawBullet(6, 8, Hex(0x2f9cff), Hex(0xe4f6ff))));
  items.push_back(MakeItem("Rocket", DrawRocket()));
  return items;
}

}  // namespace velbrix::datagen::race
