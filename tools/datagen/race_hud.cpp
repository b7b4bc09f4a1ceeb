// The race screen's instruments: the two side panels with their display windows, the
// speedometer needle, the life display, the energy bar, the weapon and bonus lamps, and the
// window and text cursor of the dialogs shown during a race.
//
// Everything is laid out for the fixed positions at which the game draws its figures: level
// at (65, 94), score at (65, 183), the clock from x 46 at y 266, lives at (36, 361) on the left;
// progress marker on x 733 between y 40 and 225, ammunition digits at (745..761, 330), weapon
// lamps at y 341 every 20 from x 689, bonus lamps at (691, 417) and (746, 417) with their
// seconds at y 446, and the speedometer needle turning about (718, 544) on the right.

#include <cmath>

#include "datagen/art_common.h"
#include "datagen/menu_parts.h"
#include "datagen/race_art.h"
#include "datagen/race_parts.h"

namespace velbrix::datagen::race {

namespace {

const Rgb kPanelMetal = Hex(0x4b5361);
const Rgb kLabel = Hex(0xc9d2de);
const Rgb kLcd = Hex(0x0f2418);  // dark display glass behind the green figures
const Rgb kOutline = Hex(0x0c0d10);

constexpr int kRightX = kScreenWidth - 1 - kRightPanelWidth;  // where the right panel is drawn

// Speedometer: the needle turns about this screen point; at a speed shown as v (km/h) it is
// turned by 0.995 v + 3 of 256ths of a turn clockwise from pointing straight down.
constexpr double kDialX = 718.5, kDialY = 544.5;
constexpr double kDialRadius = 43;

double DialAngle(double kmh) {
  return (0.995 * kmh + 3) * 2 * M_PI / 256;
}
// Direction the needle points at angle a (clockwise from straight down, y growing downwards).
double DirX(double a) {
  return -std::sin(a);
}
double DirY(double a) {
  return std::cos(a);
}

// ---------------------------------------------------------------------------------------------
// Icons shared by the lamps and the empty slots behind them.

enum class Weapon { Gun, Gun2, Rocket, Rocket2, MegaBomb };

void Cartridge(cairo_t* cr, double x, double y, double w, double h, const Rgb& ink) {
  cairo_move_to(cr, x - w / 2, y + h);
  cairo_line_to(cr, x - w / 2, y + h * 0.3);
  cairo_curve_to(cr, x - w / 2, y + h * 0.08, x, y, x, y);
  cairo_curve_to(cr, x, y, x + w / 2, y + h * 0.08, x + w / 2, y + h * 0.3);
  cairo_line_to(cr, x + w / 2, y + h);
  cairo_close_path(cr);
  SetColour(cr, ink);
  cairo_fill(cr);
}

void SlimRocket(cairo_t* cr, double x, double y, double w, double h, const Rgb& ink) {
  cairo_move_to(cr, x, y);
  cairo_curve_to(cr, x + w * 0.5, y + h * 0.1, x + w * 0.5, y + h * 0.2, x + w * 0.5, y + h * 0.3);
  cairo_line_to(cr, x + w * 0.5, y + h * 0.75);
  cairo_line_to(cr, x + w, y + h);
  cairo_line_to(cr, x - w, y + h);
  cairo_line_to(cr, x - w * 0.5, y + h * 0.75);
  cairo_line_to(cr, x - w * 0.5, y + h * 0.3);
  cairo_curve_to(cr, x - w * 0.5, y + h * 0.2, x - w * 0.5, y + h * 0.1, x, y);
  cairo_close_path(cr);
  SetColour(cr, ink);
  cairo_fill(cr);
}

void WeaponIcon(cairo_t* cr, Weapon kind, double x, double y, const Rgb& ink) {
  switch (kind) {
    case Weapon::Gun:
      Cartridge(cr, x + 9, y + 8, 6, 22, ink);
      break;
    case Weapon::Gun2:
      Cartridge(cr, x + 5.5, y + 8, 4.5, 22, ink);
      Cartridge(cr, x + 12.5, y + 8, 4.5, 22, ink);
      break;
    case Weapon::Rocket:
      SlimRocket(cr, x + 9, y + 5, 6, 28, ink);
      break;
    case Weapon::Rocket2:
      SlimRocket(cr, x + 5.2, y + 6, 3.6, 26, ink);
      SlimRocket(cr, x + 12.8, y + 6, 3.6, 26, ink);
      break;
    case Weapon::MegaBomb:
      cairo_arc(cr, x + 9, y + 23, 6.5, 0, 2 * M_PI);
      cairo_rectangle(cr, x + 11, y + 13, 4, 4);
      SetColour(cr, ink);
      cairo_fill(cr);
      cairo_move_to(cr, x + 13, y + 13);
      cairo_curve_to(cr, x + 13, y + 9, x + 10, y + 9, x + 10, y + 6);
      cairo_set_line_width(cr, 1.4);
      cairo_stroke(cr);
      break;
  }
}

void EngineIcon(cairo_t* cr, double x, double y, const Rgb& ink) {
  // Two chevrons: more speed.
  for (double dy : {0.0, 8.0}) {
    cairo_move_to(cr, x - 10, y + dy + 8);
    cairo_line_to(cr, x, y + dy - 1);
    cairo_line_to(cr, x + 10, y + dy + 8);
    cairo_line_to(cr, x + 10, y + dy + 12);
    cairo_line_to(cr, x, y + dy + 3);
    cairo_line_to(cr, x - 10, y + dy + 12);
    cairo_close_path(cr);
  }
  SetColour(cr, ink);
  cairo_fill(cr);
}

void ShieldIcon(cairo_t* cr, double x, double y, const Rgb& ink) {
  cairo_move_to(cr, x, y);
  cairo_curve_to(cr, x + 5, y + 2, x + 8, y + 2, x + 9, y + 2);
  cairo_curve_to(cr, x + 9, y + 11, x + 7, y + 16, x, y + 20);
  cairo_curve_to(cr, x - 7, y + 16, x - 9, y + 11, x - 9, y + 2);
  cairo_curve_to(cr, x - 8, y + 2, x - 5, y + 2, x, y);
  cairo_close_path(cr);
  SetColour(cr, ink);
  cairo_fill(cr);
}

// A tiny car seen from above, for the life display.
void LifeCar(cairo_t* cr, double x, double y, bool lit) {
  const Rgb body = lit ? Hex(0xf04030) : Hex(0x1f3026);
  const Rgb tyre = lit ? Hex(0x121212) : Hex(0x17261d);
  cairo_rectangle(cr, x, y + 3, 11, 4);
  cairo_rectangle(cr, x, y + 13, 11, 4);
  SetColour(cr, tyre);
  cairo_fill(cr);
  RoundedRect(cr, x + 1.5, y, 8, 20, 3);
  if (lit) {
    FillRound(cr, x + 1.5, 8, body, 0.5);
    SetColour(cr, kOutline);
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
    cairo_rectangle(cr, x + 3, y + 6, 5, 3);
    SetColour(cr, Hex(0x9cc8ec));
    cairo_fill(cr);
    cairo_rectangle(cr, x + 4.8, y + 1, 1.4, 18);
    SetColour(cr, Hex(0xfff2d0));
    cairo_fill(cr);
  } else {
    SetColour(cr, body);
    cairo_fill(cr);
  }
}

// The life display with `lit` of its four cars lit, 58 x 28.
void PaintLives(cairo_t* cr, int lit) {
  cairo_rectangle(cr, 0, 0, 58, 28);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, 28);
  AddStop(p, 0, Shade(kLcd, 0.08));
  AddStop(p, 1, Shade(kLcd, -0.3));
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  for (int k = 0; k < 4; ++k)
    LifeCar(cr, 3.5 + k * 13.5, 4, k < lit);
}

// ---------------------------------------------------------------------------------------------
// Panels.

void PanelBase(cairo_t* cr, double w, uint32_t seed) {
  BrushedMetal(cr, 0, 0, w, kScreenHeight, kPanelMetal, seed);
}

// A heading engraved into the panel with short rules either side.
void Heading(cairo_t* cr, const std::string& text, double cx, double y, double ruleWidth) {
  EngravedLabel(cr, text, cx, y, 7, 1.3, kLabel, Align::Centre);
  const double half = LabelWidth(text, 7) / 2 + 4;
  for (double side : {-1.0, 1.0}) {
    const double x0 = cx + side * half, x1 = cx + side * (half + ruleWidth);
    cairo_move_to(cr, std::min(x0, x1), y + 4.5);
    cairo_line_to(cr, std::max(x0, x1), y + 4.5);
    SetColour(cr, Hex(0x1a1d22));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    cairo_move_to(cr, std::min(x0, x1), y + 3.5);
    cairo_line_to(cr, std::max(x0, x1), y + 3.5);
    SetColour(cr, Hex(0x8e96a2));
    cairo_stroke(cr);
  }
}

// Rows of speaker holes.
void Grille(cairo_t* cr, double x, double y, int columns, int rows) {
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      const double hx = x + c * 7 + (r % 2) * 3.5, hy = y + r * 6;
      cairo_arc(cr, hx + 0.6, hy + 0.6, 1.8, 0, 2 * M_PI);
      SetColour(cr, Hex(0x8a929e));
      cairo_fill(cr);
      cairo_arc(cr, hx, hy, 1.8, 0, 2 * M_PI);
      SetColour(cr, Hex(0x15171b));
      cairo_fill(cr);
    }
  }
}

// The metal trim along the panel's edge next to the road.
void EdgeTrim(cairo_t* cr, double x, double w) {
  cairo_rectangle(cr, x, 0, w, kScreenHeight);
  FillRound(cr, x, w, Hex(0x3a404a), 0.5);
  cairo_new_path(cr);
  for (double y = 14; y < kScreenHeight; y += 48)
    Rivet(cr, x + w / 2, y, 1.5);
}

RgbImage DrawLeftPanel() {
  return DrawPicture(kLeftPanelWidth, kScreenHeight, [](cairo_t* cr) {
    const double w = kLeftPanelWidth;
    PanelBase(cr, w, 501);
    Bevel(cr, 0, 0, w - 8, kScreenHeight, 2, true);
    EdgeTrim(cr, w - 8, 7);
    cairo_rectangle(cr, w - 1, 0, 1, kScreenHeight);
    SetColour(cr, kOutline);
    cairo_fill(cr);
    const double cx = 65;

    // Name plate.
    RoundedRect(cr, 10, 12, 100, 32, 4);
    SetColour(cr, Hex(0x1a1d22));
    cairo_fill(cr);
    RoundedRect(cr, 11, 13, 98, 30, 3.5);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 13, 0, 43);
    AddStop(p, 0, Hex(0x2a2f38));
    AddStop(p, 1, Hex(0x14171c));
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    SetColour(cr, Hex(0x5a1a08));
    StrokeLabel(cr, "VELBRIX", cx + 1, 22 + 1, 12, 2.4, Align::Centre);
    SetColour(cr, Hex(0xffa62a));
    StrokeLabel(cr, "VELBRIX", cx, 22, 12, 2.4, Align::Centre);

    Heading(cr, "LEVEL", cx, 66, 18);
    DisplayWindow(cr, 40, 84, 50, 20, kLcd);
    Heading(cr, "SCORE", cx, 155, 18);
    DisplayWindow(cr, 14, 173, 102, 20, kLcd);
    Heading(cr, "TIME", cx, 240, 22);
    DisplayWindow(cr, 36, 260, 58, 22, kLcd);
    Heading(cr, "LIVES", cx, 342, 18);
    DisplayWindow(cr, 36, 361, 58, 28, kLcd);
    cairo_save(cr);
    cairo_translate(cr, 36, 361);
    PaintLives(cr, 0);
    cairo_restore(cr);

    // Speaker grille and maker's plate below.
    RoundedRect(cr, 14, 420, 100, 92, 6);
    SetColour(cr, Hex(0x353b45));
    cairo_fill(cr);
    Bevel(cr, 14, 420, 100, 92, 2, false);
    Grille(cr, 24, 430, 12, 13);
    for (double ry : {426.0, 506.0}) {
      for (double rx : {19.0, 109.0})
        Rivet(cr, rx, ry, 1.5);
    }
    // Hazard stripes along the foot of the panel.
    cairo_save(cr);
    cairo_rectangle(cr, 6, 540, w - 20, 22);
    cairo_clip(cr);
    SetColour(cr, Hex(0xe8b820));
    cairo_paint(cr);
    for (double x = -20; x < w; x += 14) {
      cairo_move_to(cr, x, 562);
      cairo_line_to(cr, x + 7, 562);
      cairo_line_to(cr, x + 29, 540);
      cairo_line_to(cr, x + 22, 540);
      cairo_close_path(cr);
    }
    SetColour(cr, Hex(0x1a1a1c));
    cairo_fill(cr);
    cairo_restore(cr);
    Bevel(cr, 6, 540, w - 20, 22, 1, false);
    for (double rx : {12.0, 108.0})
      Rivet(cr, rx, 580, 2);
  });
}

// Empty lamp slots painted into the right panel: what shows while a lamp is off.
void WeaponSlot(cairo_t* cr, double x, double y, Weapon kind) {
  RoundedRect(cr, x - 1, y - 1, 20, 40, 3);
  SetColour(cr, kOutline);
  cairo_fill(cr);
  RoundedRect(cr, x, y, 18, 38, 2.5);
  SetColour(cr, Hex(0x262a31));
  cairo_fill(cr);
  WeaponIcon(cr, kind, x, y, Hex(0x3a404a));
}

void BonusSlot(cairo_t* cr, double x, double y, bool engine) {
  RoundedRect(cr, x - 1, y - 1, 52, 48, 4);
  SetColour(cr, kOutline);
  cairo_fill(cr);
  RoundedRect(cr, x, y, 50, 46, 3.5);
  SetColour(cr, Hex(0x262a31));
  cairo_fill(cr);
  if (engine)
    EngineIcon(cr, x + 25, y + 6, Hex(0x3a404a));
  else
    ShieldIcon(cr, x + 25, y + 4, Hex(0x3a404a));
}

void PaintDial(cairo_t* cr, double cx, double cy) {
  const double R = kDialRadius;
  // Bezel.
  cairo_arc(cr, cx, cy, R + 5, 0, 2 * M_PI);
  SetColour(cr, kOutline);
  cairo_fill(cr);
  cairo_arc(cr, cx, cy, R + 4, 0, 2 * M_PI);
  cairo_pattern_t* p = cairo_pattern_create_linear(cx - R, cy - R, cx + R, cy + R);
  AddStop(p, 0, Hex(0xf0f3f6));
  AddStop(p, 0.5, Hex(0x8a929c));
  AddStop(p, 1, Hex(0x3a4048));
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  // Face.
  cairo_arc(cr, cx, cy, R, 0, 2 * M_PI);
  p = cairo_pattern_create_radial(cx, cy - R * 0.3, R * 0.1, cx, cy, R);
  AddStop(p, 0, Hex(0x2c313a));
  AddStop(p, 1, Hex(0x0c0e12));
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  // Red zone from 180 on.
  const double a0 = DialAngle(180), a1 = DialAngle(220);
  const double base = M_PI / 2;  // straight down in cairo's angles
  cairo_arc(cr, cx, cy, R - 3.5, base + a0, base + a1);
  cairo_set_line_width(cr, 4);
  SetColour(cr, Hex(0xc82020));
  cairo_stroke(cr);
  // Ticks every 10, longer every 20, figures every 40.
  for (int v = 0; v <= 220; v += 10) {
    const double a = DialAngle(v);
    const bool major = v % 20 == 0;
    const double r0 = major ? R - 8 : R - 5, r1 = R - 1.5;
    cairo_move_to(cr, cx + DirX(a) * r0, cy + DirY(a) * r0);
    cairo_line_to(cr, cx + DirX(a) * r1, cy + DirY(a) * r1);
    SetColour(cr, Hex(0xf0f0e8));
    cairo_set_line_width(cr, major ? 1.6 : 1);
    cairo_stroke(cr);
    if (v % 40 == 0) {
      const std::string figure = std::to_string(v);
      const double rr = R - 15;
      StrokeLabel(cr, figure, cx + DirX(a) * rr, cy + DirY(a) * rr - 2.5, 5, 1, Align::Centre);
    }
  }
  SetColour(cr, Hex(0x9aa4b0));
  StrokeLabel(cr, "KM/H", cx, cy + 14, 5, 0.9, Align::Centre);
  // The needle's bearing.
  cairo_arc(cr, cx, cy, 5, 0, 2 * M_PI);
  SetColour(cr, Hex(0x3a4048));
  cairo_fill(cr);
  // Glass reflection.
  cairo_arc(cr, cx, cy, R - 1, M_PI * 1.05, M_PI * 1.55);
  cairo_set_line_width(cr, 2);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.18);
  cairo_stroke(cr);
}

RgbImage DrawRightPanel() {
  return DrawPicture(kRightPanelWidth, kScreenHeight, [](cairo_t* cr) {
    const double w = kRightPanelWidth;
    const double ox = kRightX;  // screen x of the panel's left edge
    PanelBase(cr, w, 502);
    EdgeTrim(cr, 0, 7);
    cairo_rectangle(cr, 0, 0, 1, kScreenHeight);
    SetColour(cr, kOutline);
    cairo_fill(cr);
    Bevel(cr, 7, 0, w - 7, kScreenHeight, 2, true);

    // Progress: a little road from the start (bottom) to the flag (top).
    const double tx = 733 - ox;
    Heading(cr, "PROGRESS", tx, 8, 8);
    RoundedRect(cr, tx - 11, 18, 22, 232, 3);
    SetColour(cr, kOutline);
    cairo_fill(cr);
    cairo_rectangle(cr, tx - 10, 36, 20, 212);
    FillRound(cr, tx - 10, 20, Hex(0x4a4c52), 0.35);
    cairo_new_path(cr);
    cairo_rectangle(cr, tx - 10, 36, 2, 212);
    cairo_rectangle(cr, tx + 8, 36, 2, 212);
    SetColour(cr, Hex(0x3f7a2a));
    cairo_fill(cr);
    for (double y = 40; y < 244; y += 12)
      cairo_rectangle(cr, tx - 0.5, y, 1, 6);
    SetColour(cr, Hex(0xd8d8d0));
    cairo_fill(cr);
    // Finish flag at the top, start line at the bottom.
    for (int r = 0; r < 4; ++r) {
      for (int c = 0; c < 5; ++c) {
        cairo_rectangle(cr, tx - 10 + c * 4, 19 + r * 4, 4, 4);
        SetColour(cr, (r + c) % 2 ? Hex(0x111111) : Hex(0xf4f4f4));
        cairo_fill(cr);
      }
    }
    cairo_rectangle(cr, tx - 10, 243, 20, 3);
    SetColour(cr, Hex(0xf4f4f4));
    cairo_fill(cr);
    // Scale: the marker's middle at 0 %, 25 % ... of the course.
    for (int k = 0; k <= 4; ++k) {
      const double y = std::round(225 - 185 * k / 4.0 + 9);
      cairo_move_to(cr, tx + 12, y + 0.5);
      cairo_line_to(cr, tx + 17, y + 0.5);
      SetColour(cr, kLabel);
      cairo_set_line_width(cr, 1);
      cairo_stroke(cr);
      EngravedLabel(cr, std::to_string(k * 25), tx + 20, y - 2.5, 5, 1, kLabel);
    }
    EngravedLabel(cr, "START", tx - 14, 252, 5, 1, kLabel, Align::Right);
    EngravedLabel(cr, "GOAL", tx - 14, 22, 5, 1, kLabel, Align::Right);

    // Weapons: ammunition display and five lamps.
    Heading(cr, "WEAPON", 738 - ox, 292, 14);
    EngravedLabel(cr, "AMMO", 733 - ox - 4, 326, 7, 1.3, kLabel, Align::Right);
    DisplayWindow(cr, 737 - ox, 322, 32, 16, Hex(0xa9c68e));
    const Weapon weapons[] = {Weapon::Gun, Weapon::Gun2, Weapon::Rocket, Weapon::Rocket2,
                              Weapon::MegaBomb};
    for (int k = 0; k < 5; ++k)
      WeaponSlot(cr, 689 - ox + 20 * k, 341, weapons[k]);

    // Bonuses: engine and shield lamps with their seconds.
    Heading(cr, "BONUS", 743 - ox, 400, 18);
    BonusSlot(cr, 691 - ox, 417, true);
    BonusSlot(cr, 746 - ox, 417, false);

    // Speedometer.
    PaintDial(cr, kDialX - ox, kDialY);
    Rivet(cr, w - 12, 500, 1.8);
    Rivet(cr, w - 12, 588, 1.8);
  });
}

// The speedometer needle, 11 x 38: it turns about its point (9, 5) and hangs down from it.
RgbImage DrawPointer() {
  return DrawPicture(11, 38, [](cairo_t* cr) {
    const double px = 9.5, py = 5.5;  // the middle of pixel (9, 5)
    cairo_move_to(cr, px - 1.6, py);
    cairo_line_to(cr, px - 0.5, 37.5);
    cairo_line_to(cr, px + 0.5, 37.5);
    cairo_line_to(cr, px + 1.6, py);
    cairo_close_path(cr);
    SetColour(cr, Hex(0x3a0804));
    cairo_set_line_width(cr, 1);
    cairo_stroke_preserve(cr);
    SetColour(cr, Hex(0xff4a1a));
    cairo_fill(cr);
    cairo_move_to(cr, px - 1.2, py);
    cairo_line_to(cr, px - 1.2, py - 5);
    cairo_line_to(cr, px + 1.2, py - 5);
    cairo_line_to(cr, px + 1.2, py);
    SetColour(cr, Hex(0x202020));
    cairo_fill(cr);
    cairo_arc(cr, px, py, 3.4, 0, 2 * M_PI);
    SetColour(cr, kOutline);
    cairo_fill(cr);
    cairo_arc(cr, px, py, 2.6, 0, 2 * M_PI);
    cairo_pattern_t* p = cairo_pattern_create_radial(px - 1, py - 1, 0.3, px, py, 2.6);
    AddStop(p, 0, Hex(0xf4f6f8));
    AddStop(p, 1, Hex(0x707880));
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
  });
}

// A lit weapon lamp, 18 x 38.
RgbImage DrawWeaponLamp(Weapon kind) {
  return DrawPicture(18, 38, [&](cairo_t* cr) {
    RoundedRect(cr, 0, 0, 18, 38, 2.5);
    cairo_pattern_t* p = cairo_pattern_create_radial(9, 16, 2, 9, 19, 22);
    AddStop(p, 0, Hex(0xffe7a0));
    AddStop(p, 0.5, Hex(0xffaa2a));
    AddStop(p, 1, Hex(0xa8500c));
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    WeaponIcon(cr, kind, 0, 0, Hex(0x3a1804));
    RoundedRect(cr, 0.5, 0.5, 17, 37, 2.5);
    SetColour(cr, Hex(0x5a2a06));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  });
}

// A lit bonus lamp, 50 x 46: the icon above, a dark strip below for the seconds left.
RgbImage DrawBonusLamp(bool engine) {
  return DrawPicture(50, 46, [&](cairo_t* cr) {
    const Rgb glow = engine ? Hex(0x3a8cff) : Hex(0x38c860);
    RoundedRect(cr, 0, 0, 50, 46, 3.5);
    SetColour(cr, Hex(0x0c1014));
    cairo_fill(cr);
    RoundedRect(cr, 1, 1, 48, 26, 3);
    cairo_pattern_t* p = cairo_pattern_create_radial(25, 12, 2, 25, 14, 28);
    AddStop(p, 0, Shade(glow, 0.6));
    AddStop(p, 0.5, glow);
    AddStop(p, 1, Shade(glow, -0.5));
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    if (engine)
      EngineIcon(cr, 25, 5, Hex(0xf8fbff));
    else
      ShieldIcon(cr, 25, 4, Hex(0xf8fbff));
    RoundedRect(cr, 0.5, 0.5, 49, 45, 3.5);
    SetColour(cr, Shade(glow, -0.6));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  });
}

// The energy bar along the foot of the road: 42 lamps of 10 from x 185 to 605 at y 590, red at
// the left to green at the right. The car covers it from the right as the energy falls.
constexpr int kBarX = 167, kBarY = 576;
constexpr int kBarWidth = kRoadRight - kRoadLeft, kBarHeight = kScreenHeight - kBarY;
constexpr int kSegments = 42, kSegmentWidth = 10, kSegmentHeight = 8;
constexpr int kFirstSegment = 185 - kBarX, kSegmentTop = 590 - kBarY;

void Segment(cairo_t* cr, double x, double y, const Rgb& colour) {
  cairo_rectangle(cr, x, y, kSegmentWidth - 1, kSegmentHeight);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + kSegmentHeight);
  AddStop(p, 0, Shade(colour, 0.35));
  AddStop(p, 0.45, colour);
  AddStop(p, 1, Shade(colour, -0.4));
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  cairo_rectangle(cr, x + kSegmentWidth - 1, y, 1, kSegmentHeight);
  SetColour(cr, Hex(0x08090b));
  cairo_fill(cr);
}

RgbImage DrawEnergyBar() {
  return DrawPicture(kBarWidth, kBarHeight, [](cairo_t* cr) {
    BrushedMetal(cr, 0, 0, kBarWidth, kBarHeight, Hex(0x434a56), 503);
    Bevel(cr, 0, 0, kBarWidth, kBarHeight, 1, true);
    cairo_rectangle(cr, 0, 0, kBarWidth, 1);
    SetColour(cr, kOutline);
    cairo_fill(cr);
    EngravedLabel(cr, "ENERGY", kFirstSegment, 4, 7, 1.3, kLabel);
    // Scale marks above the lamps every quarter.
    for (int k = 0; k <= 4; ++k) {
      const double x = kFirstSegment + k * kSegments * kSegmentWidth / 4.0 - (k == 4 ? 1 : 0);
      cairo_rectangle(cr, std::round(x), 8, 1, 4);
    }
    SetColour(cr, kLabel);
    cairo_fill(cr);
    cairo_rectangle(cr, kFirstSegment - 2, kSegmentTop - 2, kSegments * kSegmentWidth + 3,
                    kSegmentHeight + 4);
    SetColour(cr, Hex(0x08090b));
    cairo_fill(cr);
    for (int i = 0; i < kSegments; ++i) {
      const double t = static_cast<double>(i) / (kSegments - 1);
      const Rgb colour = t < 0.5 ? Mix(Hex(0xe8281c), Hex(0xf4d420), t * 2)
                                 : Mix(Hex(0xf4d420), Hex(0x3ce03a), (t - 0.5) * 2);
      Segment(cr, kFirstSegment + i * kSegmentWidth, kSegmentTop, colour);
    }
    Rivet(cr, 8, 12, 1.8);
    Rivet(cr, kBarWidth - 9, 12, 1.8);
  });
}

// One dark lamp of the energy bar: laid over the lit ones for the energy that is gone.
RgbImage DrawEnergyBarPiece() {
  return DrawPicture(kSegmentWidth, kSegmentHeight,
                     [](cairo_t* cr) { Segment(cr, 0, 0, Hex(0x2a2e34)); });
}

}  // namespace

std::vector<TPictureCollectionItem> RaceHudImages() {
  std::vector<TPictureCollectionItem> items;
  items.push_back(MakeItem("LeftPanel", DrawLeftPanel()));
  items.push_back(MakeItem("RightPanel", DrawRightPanel()));
  items.push_back(MakeItem("Pointer", DrawPointer()));
  const char* lives[] = {"PanelLife", "PanelLife2", "PanelLife3", "PanelLife4"};
  for (int n = 1; n <= 4; ++n) {
    items.push_back(PictureItem(lives[n - 1], 58, 28, [n](cairo_t* cr) { PaintLives(cr, n); }));
  }
  // No life display (no lives, or more than it can show): the panel's empty window shows.
  items.push_back(PictureItem("Null", 58, 28, [](cairo_t*) {}));
  items.push_back(MakeItem("EnergyBar", DrawEnergyBar()));
  items.push_back(MakeItem("EnergyBarSmall", DrawEnergyBarPiece()));
  items.push_back(MakeItem("PanelGun", DrawWeaponLamp(Weapon::Gun)));
  items.push_back(MakeItem("PanelGun2", DrawWeaponLamp(Weapon::Gun2)));
  items.push_back(MakeItem("PanelRocket", DrawWeaponLamp(Weapon::Rocket)));
  items.push_back(MakeItem("PanelRocket2", DrawWeaponLamp(Weapon::Rocket2)));
  items.push_back(MakeItem("PanelMegaBomb", DrawWeaponLamp(Weapon::MegaBomb)));
  items.push_back(MakeItem("PanelEngine", DrawBonusLamp(true)));
  items.push_back(MakeItem("PanelShield", DrawBonusLamp(false)));
  // The dialogs of a race stand in the same window as those of the menus.
  items.push_back(menu::MakeDialogWindow());
  items.push_back(PictureItem("Cursor", 14, 4, [](cairo_t* cr) {
    cairo_rectangle(cr, 0, 0, 14, 4);
    SetColour(cr, Hex(0x141414));
    cairo_fill(cr);
    cairo_rectangle(cr, 1, 1, 12, 1);
    SetColour(cr, Hex(0x3a3a3a));
    cairo_fill(cr);
  }));
  return items;
}

}  // namespace velbrix::datagen::race
