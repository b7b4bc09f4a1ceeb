// The high-score, help and car-selection screens: their panels, buttons, cars and the game icon.

#include <cmath>

#include "datagen/menu_art.h"
#include "datagen/menu_parts.h"

namespace velbrix::datagen::menu {

namespace {

constexpr double kPi = 3.14159265358979323846;

// The two panel buttons sit 303 pixels down the panel, at its left edge and 346 pixels in.
constexpr double kTrayY = kPanelTrayY;

// The four cars of the selection, in the colours they race in.
struct CarEntry {
  const char* Name;
  CarLook Look;
};
const CarEntry kCars[4] = {
    {"FURY", {0xD81E1E, 0xF4F4F4, 0xFF3A1A, 0}},
    {"STORM", {0x1E5AD8, 0xF4F4F4, 0x3A8CFF, 1}},
    {"VIPER", {0x1FA33A, 0x101010, 0xFF3A1A, 2}},
    {"BLAZE", {0xF2C21A, 0x181818, 0xFFD21A, 3}},
};

// A panel with a title strip and the tray the two buttons stand in.
void ScreenPanel(cairo_t* cr, int w, int h, bool trayed) {
  MetalPanel(cr, 0, 0, w, h, 6, 12);
  if (trayed) {
    Recess(cr, 8, kTrayY, w - 16, h - kTrayY - 10, 6, 0x06080C, 0x161D26);
    cairo_move_to(cr, 172, kTrayY + 27);
    cairo_line_to(cr, 336, kTrayY + 27);
    SetGradient(cr, 172, 0, 336, 0, {{0, 0x1A2230}, {0.5, kAccentDeep}, {1, 0x1A2230}});
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
  }
}

void PanelTitle(cairo_t* cr, const char* title, Icon icon, double x, double y) {
  DrawIcon(cr, icon, x, y - 8, 18, kAccent);
  ChromeLabel(cr, title, x + 16, y, Font{20, true, true}, Align::Left,
              {{0, 0xFFFFFF}, {0.5, 0xAEB9C6}, {1, 0xFFFFFF}}, kInk, 1.2, 0, 0);
}

// High scores: ten rows at 24-pixel steps from y 37, rank centred at x 39, name at 209 and
// score at 405; the game writes the entries in light orange over them.
TPictureCollectionItem HighScorePanel() {
  const int w = kPanelWidth, h = kPanelHeight;
  auto [canvas, cr] = Begin(w, h);
  ScreenPanel(cr, w, h, true);
  PanelTitle(cr, "HIGH SCORES", Icon::Trophy, 26, 29);
  SpeedStripes(cr, w - 170, 10, 150, 20, 0x1C2634, 12);
  const uint32_t medals[3] = {0x6A5010, 0x4A5260, 0x5A3418};
  for (int n = 1; n <= 10; ++n) {
    const double y = 13 + 24 * n;
    RoundedRect(cr, 12, y, w - 24, 22, 3);
    SetRgb(cr, n % 2 ? 0x18202C : 0x111720);
    cairo_fill(cr);
    // Rank socket.
    RoundedRect(cr, 15, y + 1, 48, 20, 3);
    SetRgb(cr, n <= 3 ? medals[n - 1] : 0x222B38);
    cairo_fill(cr);
  }
  // Column dividers.
  for (double x : {66.0, 340.0}) {
    cairo_move_to(cr, x + 0.5, 38);
    cairo_line_to(cr, x + 0.5, 13 + 24 * 11);
  }
  SetRgb(cr, 0x34404E);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  cairo_destroy(cr);
  return Finish("HSB", canvas);
}

// Help: the game writes the page title at (24, 20) and the text from y 65 to 280, all at the
// left, in orange; the panel keeps that area plain.
TPictureCollectionItem HelpPanel() {
  const int w = kPanelWidth, h = kPanelHeight;
  auto [canvas, cr] = Begin(w, h);
  ScreenPanel(cr, w, h, true);
  cairo_move_to(cr, 22, 54);
  cairo_line_to(cr, w - 22, 54);
  SetGradient(cr, 22, 0, w - 22, 0, {{0, kAccent}, {0.6, kAccentDeep}, {1, 0x0E141C}});
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  SpeedStripes(cr, w - 150, 14, 128, 24, 0x1A2330, 12);
  DrawIcon(cr, Icon::Question, w - 40, 30, 30, 0x2C3848);
  cairo_destroy(cr);
  return Finish("HB", canvas);
}

// Car selection: title, a line of text and the tray the four cards stand in (from y 115).
TPictureCollectionItem CarPanel() {
  const int w = kPanelWidth, h = kPanelHeight;
  auto [canvas, cr] = Begin(w, h);
  ScreenPanel(cr, w, h, false);
  PanelTitle(cr, "SELECT YOUR CAR", Icon::Flag, 26, 29);
  SpeedStripes(cr, w - 170, 10, 150, 20, 0x1C2634, 12);
  const Font text{13, true, false};
  Label(cr, "Four street machines, tuned alike: same engine, same armour.", 24, 66, text,
        Align::Left, 0xE6C27A, kInk, 0);
  Label(cr, "Pick the one you like and the race begins at once.", 24, 84, text, Align::Left,
        0xE6C27A, kInk, 0);
  Recess(cr, 4, 106, w - 8, 218, 8, 0x05070A, 0x141B24);
  // Floor lines in the tray.
  cairo_set_line_width(cr, 1);
  for (int i = 0; i < 6; ++i) {
    cairo_move_to(cr, 8, 300 - i * 6.5 + 0.5);
    cairo_line_to(cr, w - 8, 300 - i * 6.5 + 0.5);
  }
  SetRgb(cr, 0x1C2634);
  cairo_stroke(cr);
  Label(cr, "Click a car, or choose with the arrow keys and press Enter.", w / 2.0, 345,
        Font{12, true, true}, Align::Centre, 0x8A96A6, kInk, 0);
  cairo_destroy(cr);
  return Finish("SgB", canvas);
}

// A chamfered panel button with two patterns: 0 idle, 1 highlighted. `arrow` -1 puts a
// left-pointing arrow before the label, +1 a right-pointing one after it.
TPictureCollectionItem PanelButton(const std::string& name, const char* label, int arrow) {
  const int w = kPanelButtonWidth, h = kPanelButtonHeight;
  auto [canvas, cr] = Begin(2 * w, h);
  for (int pattern = 0; pattern < 2; ++pattern) {
    const bool active = pattern == 1;
    const double x = pattern * w;
    ButtonBody(cr, Shape::Chamfered, x, 0, w, h, 9, active, kOrangeFace);
    const Font font{16, true, true};
    const uint32_t fill = active ? 0xFFFFFF : kLabelIdle;
    const uint32_t edge = active ? 0x5A1800 : kInk;
    const double tw = TextWidth(cr, label, font);
    const double gap = arrow != 0 ? 18 : 0;
    double left = x + (w - tw - gap) / 2;
    if (arrow < 0) left += gap;
    Label(cr, label, left, h / 2.0 + 6, font, Align::Left, fill, edge, active ? 2 : 1.4);
    if (arrow != 0) {
      const double ax = arrow < 0 ? left - 10 : left + tw + 10, ay = h / 2.0;
      cairo_move_to(cr, ax + arrow * 6, ay);
      cairo_line_to(cr, ax - arrow * 5, ay - 7);
      cairo_line_to(cr, ax - arrow * 5, ay + 7);
      cairo_close_path(cr);
      SetRgb(cr, edge);
      cairo_set_line_width(cr, 2.5);
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
      cairo_stroke_preserve(cr);
      SetRgb(cr, fill);
      cairo_fill(cr);
    }
  }
  cairo_destroy(cr);
  return Finish(name, canvas, w, h);
}

// A car card of the selection, idle or highlighted.
TPictureCollectionItem CarCard(const std::string& name, const CarEntry& car, bool active) {
  const int w = kCarCardWidth, h = kCarCardHeight;
  auto [canvas, cr] = Begin(w, h);
  RoundedRect(cr, 0, 0, w, h, 10);
  SetRgb(cr, kInk);
  cairo_fill(cr);
  RoundedRect(cr, 1, 1, w - 2, h - 2, 9);
  if (active) {
    SetGradient(cr, 0, 0, 0, h, {{0, 0xFFF6B0}, {0.4, kAccent}, {1, kAccentHot}});
  } else {
    SetGradient(cr, 0, 0, 0, h, {{0, 0x9AA6B6}, {0.5, 0x46505E}, {1, 0x262E38}});
  }
  cairo_fill(cr);
  RoundedRect(cr, 4, 4, w - 8, h - 8, 7);
  SetRgb(cr, kInk);
  cairo_fill(cr);
  RoundedRect(cr, 5, 5, w - 10, h - 10, 6);
  if (active) {
    SetGradient(cr, 0, 5, 0, h - 5, {{0, 0x2A3A50}, {0.6, 0x16202E}, {1, 0x0A0E14}});
  } else {
    SetGradient(cr, 0, 5, 0, h - 5, {{0, 0x161C26}, {0.6, 0x0E131A}, {1, 0x080A0E}});
  }
  cairo_fill(cr);
  // Spotlight behind the highlighted car.
  if (active) {
    cairo_save(cr);
    RoundedRect(cr, 5, 5, w - 10, h - 10, 6);
    cairo_clip(cr);
    cairo_pattern_t* spot = cairo_pattern_create_radial(w / 2.0, 80, 4, w / 2.0, 80, 80);
    cairo_pattern_add_color_stop_rgba(spot, 0, 1.0, 0.85, 0.5, 0.55);
    cairo_pattern_add_color_stop_rgba(spot, 1, 1.0, 0.6, 0.2, 0.0);
    cairo_set_source(cr, spot);
    cairo_paint(cr);
    cairo_pattern_destroy(spot);
    cairo_restore(cr);
  }
  CarLook look = car.Look;
  if (!active) {
    look.Body = Mix(look.Body, 0x303030, 0.35);
    look.Stripe = Mix(look.Stripe, 0x303030, 0.35);
  }
  TopDownCar(cr, w / 2.0, 80, 128, look);
  // Name plate.
  RoundedRect(cr, 12, 152, w - 24, 36, 5);
  SetRgb(cr, active ? 0x06080C : 0x0A0D12);
  cairo_fill(cr);
  cairo_rectangle(cr, 18, 158, w - 36, 3);
  SetRgb(cr, car.Look.Body);
  cairo_fill(cr);
  Label(cr, car.Name, w / 2.0, 182, Font{17, true, true}, Align::Centre,
        active ? 0xFFFFFF : kLabelIdle, kInk, active ? 1.6 : 1.2);
  if (active) {
    // "Selected" markers at the top corners.
    for (double side : {-1.0, 1.0}) {
      const double cx = w / 2.0 + side * 44;
      cairo_move_to(cr, cx - 6, 12);
      cairo_line_to(cr, cx + 6, 12);
      cairo_line_to(cr, cx, 20);
      cairo_close_path(cr);
    }
    SetRgb(cr, kAccentHot);
    cairo_fill(cr);
  }
  cairo_destroy(cr);
  return Finish(name, canvas);
}

// The game's icon, shown beside the "About" page: a chrome V with the red car crossing it.
TPictureCollectionItem GameIcon() {
  const int w = 140, h = 136;
  auto [canvas, cr] = Begin(w, h);
  RoundedRect(cr, 1, 1, w - 2, h - 2, 24);
  SetRgb(cr, kInk);
  cairo_fill(cr);
  RoundedRect(cr, 2.5, 2.5, w - 5, h - 5, 22);
  SetGradient(cr, 0, 0, w * 0.3, h,
              {{0, 0xF2F6FA}, {0.4, 0x8A96A6}, {0.6, 0x3A4554}, {1, 0x9AA6B6}});
  cairo_fill(cr);
  RoundedRect(cr, 8, 8, w - 16, h - 16, 17);
  SetRgb(cr, kInk);
  cairo_fill(cr);
  cairo_save(cr);
  RoundedRect(cr, 9, 9, w - 18, h - 18, 16);
  cairo_clip(cr);
  SetGradient(cr, 0, 9, 0, h - 9,
              {{0, 0x0C0A2A}, {0.55, 0x5A1A5A}, {0.8, 0xE8502A}, {1, 0xFFB040}});
  cairo_paint(cr);
  // Sun and road.
  const double horizon = 84;
  cairo_arc(cr, w / 2.0, horizon, 40, kPi, 2 * kPi);
  SetGradient(cr, 0, horizon - 40, 0, horizon, {{0, 0xFFF3A0}, {1, 0xFF6A2A}});
  cairo_fill(cr);
  cairo_rectangle(cr, 0, horizon, w, h - horizon);
  SetRgb(cr, 0x1A0E22);
  cairo_fill(cr);
  cairo_move_to(cr, w / 2.0 - 4, horizon);
  cairo_line_to(cr, w / 2.0 + 4, horizon);
  cairo_line_to(cr, w / 2.0 + 70, h);
  cairo_line_to(cr, w / 2.0 - 70, h);
  cairo_close_path(cr);
  SetGradient(cr, 0, horizon, 0, h, {{0, 0x4A3A5A}, {1, 0x24202C}});
  cairo_fill(cr);
  for (double side : {-1.0, 1.0}) {
    cairo_move_to(cr, w / 2.0 + side * 3, horizon);
    cairo_line_to(cr, w / 2.0 + side * 62, h);
    cairo_line_to(cr, w / 2.0 + side * 56, h);
    cairo_close_path(cr);
  }
  SetRgb(cr, 0xF0E6D0);
  cairo_fill(cr);
  // The V.
  cairo_move_to(cr, 26, 18);
  cairo_line_to(cr, 50, 18);
  cairo_line_to(cr, 70, 72);
  cairo_line_to(cr, 90, 18);
  cairo_line_to(cr, 114, 18);
  cairo_line_to(cr, 82, 98);
  cairo_line_to(cr, 58, 98);
  cairo_close_path(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  SetRgb(cr, kInk);
  cairo_set_line_width(cr, 6);
  cairo_stroke_preserve(cr);
  SetRgb(cr, kAccentDeep);
  cairo_set_line_width(cr, 3);
  cairo_stroke_preserve(cr);
  SetGradient(cr, 0, 18, 0, 98,
              {{0, 0xFFFFFF}, {0.45, 0xC7D2DE}, {0.5, 0x4A5666}, {0.62, 0x8A97A8}, {1, 0xF4F8FC}});
  cairo_fill(cr);
  cairo_restore(cr);
  cairo_save(cr);
  RoundedRect(cr, 9, 9, w - 18, h - 18, 16);
  cairo_clip(cr);
  TopDownCar(cr, w / 2.0, 104, 54, kCars[0].Look);
  cairo_restore(cr);
  // Gloss across the top.
  cairo_save(cr);
  RoundedRect(cr, 9, 9, w - 18, h - 18, 16);
  cairo_clip(cr);
  cairo_move_to(cr, 9, 9);
  cairo_line_to(cr, w - 9, 9);
  cairo_line_to(cr, w - 9, 40);
  cairo_curve_to(cr, w * 0.6, 58, w * 0.3, 58, 9, 50);
  cairo_close_path(cr);
  SetRgb(cr, 0xFFFFFF, 0.16);
  cairo_fill(cr);
  cairo_restore(cr);
  cairo_destroy(cr);
  return Finish("VelbrixICO", canvas);
}

}  // namespace

std::vector<TPictureCollectionItem> MakeInformationPictures() {
  std::vector<TPictureCollectionItem> items;
  items.push_back(HighScorePanel());
  items.push_back(PanelButton("ClearHS", "CLEAR TABLE", 0));
  items.push_back(PanelButton("ViewHS", "WORLD TOP", 0));
  items.push_back(HelpPanel());
  items.push_back(PanelButton("Previous", "PREVIOUS", -1));
  items.push_back(PanelButton("Next", "NEXT", 1));
  items.push_back(GameIcon());
  items.push_back(CarPanel());
  for (int i = 0; i < 4; ++i) {
    const std::string stem = "MenuCar" + std::to_string(i + 1);
    items.push_back(CarCard(stem + "_A", kCars[i], true));
    items.push_back(CarCard(stem + "_I", kCars[i], false));
  }
  return items;
}

}  // namespace velbrix::datagen::menu
