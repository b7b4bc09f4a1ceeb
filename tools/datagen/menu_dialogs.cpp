// The question window with its Yes and No buttons, and the options screen.

#include <cmath>

#include "datagen/menu_art.h"
#include "datagen/menu_parts.h"

namespace velbrix::datagen::menu {

namespace {

constexpr double kPi = 3.14159265358979323846;

// The dialog frame: a title strip, a light area for the black question text and a tray that
// holds the Yes and No buttons.
TPictureCollectionItem Window() {
  const int w = kWindowWidth, h = kWindowHeight;
  auto [canvas, cr] = Begin(w, h);
  MetalPanel(cr, 0, 0, w, h, 6, 14);
  // Title strip.
  ChamferRect(cr, 10, 9, w - 20, 32, 6);
  SetGradient(cr, 0, 9, 0, 41, {{0, 0x2A3442}, {1, 0x10151C}});
  cairo_fill(cr);
  SpeedStripes(cr, w - 150, 12, 130, 26, 0x1E2834, 12);
  Logo(cr, 58, 35, 24);
  for (double x : {18.0, w - 18.0})
    Rivet(cr, x, 25, 3);
  // Light question area: texts are centred on the window's middle from its top + 60 on.
  const double ax = kWindowTextX, ay = kWindowTextY, aw = kWindowTextWidth, ah = kWindowTextHeight;
  RoundedRect(cr, ax - 2, ay - 2, aw + 4, ah + 4, 8);
  SetRgb(cr, kInk);
  cairo_fill(cr);
  RoundedRect(cr, ax, ay, aw, ah, 6);
  SetGradient(cr, 0, ay, 0, ay + ah,
              {{0, 0xB8C4D0}, {0.06, 0xEEF2F6}, {0.6, 0xDDE4EB}, {1, 0xBFCAD5}});
  cairo_fill(cr);
  // Button tray under it, Yes at x 130 and No at x 240 of the window.
  Recess(cr, 110, 206, w - 220, 42, 8, 0x06080C, 0x1A2230);
  cairo_move_to(cr, 30, 227);
  cairo_line_to(cr, 100, 227);
  cairo_move_to(cr, w - 100, 227);
  cairo_line_to(cr, w - 30, 227);
  SetRgb(cr, kAccent);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  for (double x : {18.0, w - 18.0})
    Rivet(cr, x, 227, 3);
  cairo_destroy(cr);
  return Finish("Window", canvas);
}

// Yes or No: pattern 0 idle, pattern 1 highlighted, side by side.
TPictureCollectionItem YesNo(const std::string& name, const char* label, const FaceColours& face,
                             uint32_t idleLabel) {
  const int w = kYesNoWidth, h = kYesNoHeight;
  auto [canvas, cr] = Begin(2 * w, h);
  for (int pattern = 0; pattern < 2; ++pattern) {
    const bool active = pattern == 1;
    const double x = pattern * w;
    ButtonBody(cr, Shape::Rounded, x, 0, w, h, 9, active, face);
    Label(cr, label, x + w / 2.0, h / 2.0 + 5.5, Font{15, true, false}, Align::Centre,
          active ? 0xFFFFFF : idleLabel, active ? Mix(face.Bottom, 0x000000, 0.4) : kInk,
          active ? 1.8 : 1.2);
  }
  cairo_destroy(cr);
  return Finish(name, canvas, w, h);
}

// The options panel behind the four rows.
TPictureCollectionItem OptionsPanel() {
  const int w = kPanelWidth, h = 300;
  auto [canvas, cr] = Begin(w, h);
  MetalPanel(cr, 0, 0, w, h, 6, 12);
  DrawIcon(cr, Icon::Gear, 26, 20, 18, kAccent);
  ChromeLabel(cr, "OPTIONS", 42, 29, Font{20, true, true}, Align::Left,
              {{0, 0xFFFFFF}, {0.5, 0xAEB9C6}, {1, 0xFFFFFF}}, kInk, 1.2, 0, 0);
  SpeedStripes(cr, w - 170, 10, 150, 20, 0x1C2634, 12);
  // Hints under the rows (the rows end 232 pixels down the panel).
  const Font hint{12, true, false};
  const char* lines[] = {"Choose a line with the arrow keys or the mouse and press",
                         "Enter or click to change it. On COUNTRY, press Enter, type",
                         "your country, up to ten letters, and press Enter again."};
  for (int i = 0; i < 3; ++i) {
    Label(cr, lines[i], 24, 252 + i * 16, hint, Align::Left, 0x8A96A6, kInk, 0);
  }
  cairo_destroy(cr);
  return Finish("OptB", canvas);
}

// One options row: icon, name and the current setting in a lit display.
TPictureCollectionItem OptionRow(const std::string& name, Icon icon, const char* label,
                                 const char* value, uint32_t lamp) {
  const int w = kOptionWidth, h = kOptionHeight;
  auto [canvas, cr] = Begin(w, h);
  RoundedRect(cr, 0, 0, w, h, 8);
  SetRgb(cr, kInk);
  cairo_fill(cr);
  RoundedRect(cr, 1, 1, w - 2, h - 2, 7);
  SetGradient(cr, 0, 0, 0, h, {{0, 0x8D9AAB}, {0.5, 0x3A4554}, {1, 0x1C232D}});
  cairo_fill(cr);
  RoundedRect(cr, 3, 3, w - 6, h - 6, 6);
  SetGradient(cr, 0, 3, 0, h - 3, {{0, 0x2E3948}, {0.5, 0x1C2430}, {1, 0x121820}});
  cairo_fill(cr);
  // Icon in a small steel socket.
  cairo_arc(cr, 25, h / 2.0, 15, 0, 2 * kPi);
  SetGradient(cr, 0, 8, 0, h - 8, {{0, 0xC9D3DE}, {1, 0x3A4554}});
  cairo_fill(cr);
  cairo_arc(cr, 25, h / 2.0, 13, 0, 2 * kPi);
  SetRgb(cr, 0x0B1018);
  cairo_fill(cr);
  DrawIcon(cr, icon, 25, h / 2.0, 19, kAccent);
  const double baseline = h / 2.0 + 7;
  Label(cr, label, 50, baseline, Font{19, true, true}, Align::Left, 0xE8EEF4, kInk, 1.4);
  if (value != nullptr) {
    // Display with the setting and its lamp.
    const double dx = 262, dw = w - dx - 10;
    Recess(cr, dx, 7, dw, h - 14, 5, 0x05070A, 0x141B24);
    cairo_arc(cr, dx + 16, h / 2.0, 6, 0, 2 * kPi);
    SetRgb(cr, kInk);
    cairo_fill(cr);
    cairo_pattern_t* g =
        cairo_pattern_create_radial(dx + 14.5, h / 2.0 - 1.5, 0.5, dx + 16, h / 2.0, 5.5);
    cairo_pattern_add_color_stop_rgb(g, 0, 1, 1, 1);
    cairo_pattern_add_color_stop_rgb(g, 0.5, ((lamp >> 16) & 0xFF) / 255.0,
                                     ((lamp >> 8) & 0xFF) / 255.0, (lamp & 0xFF) / 255.0);
    cairo_pattern_add_color_stop_rgb(g, 1, ((lamp >> 16) & 0xFF) / 400.0,
                                     ((lamp >> 8) & 0xFF) / 400.0, (lamp & 0xFF) / 400.0);
    cairo_set_source(cr, g);
    cairo_arc(cr, dx + 16, h / 2.0, 5, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    Label(cr, value, dx + (dw + 24) / 2, baseline - 1, Font{17, true, false}, Align::Centre,
          Mix(lamp, 0xFFFFFF, 0.35), kInk, 1.2);
  }
  cairo_destroy(cr);
  return Finish(name, canvas);
}

// The COUNTRY row: the game types the text at x 193, y 6 of this picture, in 20 point bold.
TPictureCollectionItem TextFieldRow() {
  const int w = kOptionWidth, h = kOptionHeight;
  auto [canvas, cr] = Begin(w, h);
  RoundedRect(cr, 0, 0, w, h, 8);
  SetRgb(cr, kInk);
  cairo_fill(cr);
  RoundedRect(cr, 1, 1, w - 2, h - 2, 7);
  SetGradient(cr, 0, 0, 0, h, {{0, 0x8D9AAB}, {0.5, 0x3A4554}, {1, 0x1C232D}});
  cairo_fill(cr);
  RoundedRect(cr, 3, 3, w - 6, h - 6, 6);
  SetGradient(cr, 0, 3, 0, h - 3, {{0, 0x2E3948}, {0.5, 0x1C2430}, {1, 0x121820}});
  cairo_fill(cr);
  cairo_arc(cr, 25, h / 2.0, 15, 0, 2 * kPi);
  SetGradient(cr, 0, 8, 0, h - 8, {{0, 0xC9D3DE}, {1, 0x3A4554}});
  cairo_fill(cr);
  cairo_arc(cr, 25, h / 2.0, 13, 0, 2 * kPi);
  SetRgb(cr, 0x0B1018);
  cairo_fill(cr);
  DrawIcon(cr, Icon::Pencil, 25, h / 2.0, 19, kAccent);
  // The label sits on the typed text's baseline.
  Label(cr, "COUNTRY", 50, 31, Font{19, true, true}, Align::Left, 0xE8EEF4, kInk, 1.4);
  // The field: dark, so the orange text reads; the text's capitals run from y 12 to 31, with
  // room round them.
  Recess(cr, kFieldX, kFieldY, kFieldWidth, kFieldHeight, 4, 0x020304, 0x0E131A);
  cairo_destroy(cr);
  return Finish("Options4", canvas);
}

// The highlight around an options row: a glowing ring when active, corner marks when idle.
TPictureCollectionItem OptionButton(const std::string& name, bool active) {
  const int w = kOptionButtonWidth, h = kOptionButtonHeight;
  auto [canvas, cr] = Begin(w, h);
  if (active) {
    RoundedRect(cr, 0.5, 0.5, w - 1, h - 1, 10);
    RoundedRect(cr, 5, 5, w - 10, h - 10, 6);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    SetRgb(cr, kInk);
    cairo_fill(cr);
    RoundedRect(cr, 1.5, 1.5, w - 3, h - 3, 9);
    RoundedRect(cr, 4, 4, w - 8, h - 8, 7);
    SetGradient(cr, 0, 0, 0, h, {{0, 0xFFF6B0}, {0.5, kAccent}, {1, kAccentHot}});
    cairo_fill(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    // Arrow tab on the right end.
    cairo_move_to(cr, w - 1, h / 2.0 - 9);
    cairo_line_to(cr, w - 13, h / 2.0);
    cairo_line_to(cr, w - 1, h / 2.0 + 9);
    cairo_close_path(cr);
    SetRgb(cr, kInk);
    cairo_fill(cr);
    cairo_move_to(cr, w - 2, h / 2.0 - 6);
    cairo_line_to(cr, w - 10, h / 2.0);
    cairo_line_to(cr, w - 2, h / 2.0 + 6);
    cairo_close_path(cr);
    SetRgb(cr, kAccentHot);
    cairo_fill(cr);
  } else {
    const double len = 12;
    cairo_set_line_width(cr, 2);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
    for (int corner = 0; corner < 4; ++corner) {
      const double cx = corner % 2 ? w - 2 : 2, cy = corner / 2 ? h - 2 : 2;
      const double sx = corner % 2 ? -1 : 1, sy = corner / 2 ? -1 : 1;
      cairo_move_to(cr, cx + sx * len, cy);
      cairo_line_to(cr, cx, cy);
      cairo_line_to(cr, cx, cy + sy * len);
    }
    SetRgb(cr, kSteel);
    cairo_stroke(cr);
  }
  cairo_destroy(cr);
  return Finish(name, canvas);
}

// The text cursor of the options field: a bar as tall as the capitals of the typed text.
TPictureCollectionItem Cursor() {
  auto [canvas, cr] = Begin(5, 22);
  cairo_rectangle(cr, 0, 0, 5, 22);
  SetRgb(cr, kInk);
  cairo_fill(cr);
  cairo_rectangle(cr, 1, 1, 3, 20);
  SetGradient(cr, 0, 0, 0, 22, {{0, 0xFFE9A0}, {0.5, 0xFFB41B}, {1, 0xC07800}});
  cairo_fill(cr);
  cairo_destroy(cr);
  return Finish("Cursor", canvas);
}

}  // namespace

TPictureCollectionItem MakeDialogWindow() {
  return Window();
}

std::vector<TPictureCollectionItem> MakeDialogPictures() {
  std::vector<TPictureCollectionItem> items;
  items.push_back(Window());
  items.push_back(YesNo("YesButton", "Yes", kGreenFace, 0x9CC89C));
  items.push_back(YesNo("NoButton", "No", kRedFace, 0xD0A098));
  return items;
}

std::vector<TPictureCollectionItem> MakeOptionsPictures() {
  constexpr uint32_t kOn = 0x3CFF3C, kOff = 0xFF3A2A, kMode = 0x4AB4FF;
  std::vector<TPictureCollectionItem> items;
  items.push_back(OptionRow("Options1_1", Icon::Monitor, "DISPLAY", "WINDOW", kMode));
  items.push_back(OptionRow("Options1_2", Icon::Monitor, "DISPLAY", "FULL SCREEN", kMode));
  items.push_back(OptionRow("Options2_1", Icon::Note, "MUSIC", "ON", kOn));
  items.push_back(OptionRow("Options2_2", Icon::Note, "MUSIC", "OFF", kOff));
  items.push_back(OptionRow("Options3_1", Icon::Speaker, "SOUND", "ON", kOn));
  items.push_back(OptionRow("Options3_2", Icon::Speaker, "SOUND", "OFF", kOff));
  items.push_back(TextFieldRow());
  items.push_back(OptionButton("OptButton_A", true));
  items.push_back(OptionButton("OptButton_I", false));
  items.push_back(OptionsPanel());
  items.push_back(Cursor());
  return items;
}

}  // namespace velbrix::datagen::menu
