// The six main-menu buttons and the captions that name the highlighted one.

#include <cmath>

#include "datagen/menu_art.h"
#include "datagen/menu_parts.h"

namespace velbrix::datagen::menu {

namespace {

struct MainEntry {
  const char* Label;
  const char* Caption;   // caption image name
  const char* Title;     // big caption lettering
  const char* Lines[2];  // caption description
  Icon Badge;
};

const MainEntry kEntries[6] = {
    {"START GAME",
     "StartC",
     "START GAME",
     {"Pick your car and hit the highway.", "Beat the clock, blast the traffic!"},
     Icon::Flag},
    {"OPTIONS",
     "OptionsC",
     "OPTIONS",
     {"Screen mode, music and sound,", "and your country for the world table."},
     Icon::Gear},
    {"HIGH SCORES",
     "HSC",
     "HIGH SCORES",
     {"The ten best drivers on this machine,", "and the world's best online."},
     Icon::Trophy},
    {"HELP",
     "HelpC",
     "HELP",
     {"Weapons, bonuses and controls:", "everything a road warrior needs."},
     Icon::Question},
    {"VISIT WEB SITE",
     "VisitWWWC",
     "VISIT WEB SITE",
     {"News, updates and more games", "from the makers of Velbrix."},
     Icon::Globe},
    {"EXIT", "ExitC", "EXIT", {"Park the car and return", "to the desktop."}, Icon::Power},
};

constexpr double kSlant = 12;

// One main-menu button pattern at (0, top): the slanted plate and its label.
void MainButton(cairo_t* cr, double top, const char* label, bool active) {
  const double h = kMainButtonHeight;
  // The plate, kMainButtonInset in from the picture's left edge.
  cairo_save(cr);
  cairo_translate(cr, kMainButtonInset, 0);
  const double w = kMainButtonWidth - kMainButtonInset;
  ButtonBody(cr, Shape::Slanted, 0, top, w, h, kSlant, active, kOrangeFace);
  const Font font{19, true, true};
  const double baseline = top + h / 2 + 7;
  if (active) {
    // Chevrons pointing at the label.
    for (int i = 0; i < 2; ++i) {
      const double cx = 22 + i * 9;
      cairo_move_to(cr, cx, top + h / 2 - 7);
      cairo_line_to(cr, cx + 7, top + h / 2);
      cairo_line_to(cr, cx, top + h / 2 + 7);
      cairo_line_to(cr, cx - 3, top + h / 2 + 7);
      cairo_line_to(cr, cx + 4, top + h / 2);
      cairo_line_to(cr, cx - 3, top + h / 2 - 7);
      cairo_close_path(cr);
    }
    SetRgb(cr, 0xFFFFFF);
    cairo_fill_preserve(cr);
    SetRgb(cr, 0x5A1800);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    Label(cr, label, w / 2 + 12, baseline, font, Align::Centre, 0xFFFFFF, 0x5A1800, 2.2);
  } else {
    // A small dim lamp at the left.
    cairo_arc(cr, 26, top + h / 2, 4, 0, 6.3);
    SetRgb(cr, kInk);
    cairo_fill(cr);
    cairo_arc(cr, 26, top + h / 2, 3, 0, 6.3);
    SetRgb(cr, 0x5A3010);
    cairo_fill(cr);
    Label(cr, label, w / 2 + 12, baseline, font, Align::Centre, kLabelIdle, kInk, 1.6);
  }
  cairo_restore(cr);
}

// A button image: the given labels stacked, one pattern each.
TPictureCollectionItem MainButtonStrip(const std::string& name, int first, int count, bool active) {
  auto [canvas, cr] = Begin(kMainButtonWidth, kMainButtonHeight * count);
  for (int i = 0; i < count; ++i) {
    MainButton(cr, i * kMainButtonHeight, kEntries[first + i].Label, active);
  }
  cairo_destroy(cr);
  return Finish(name, canvas, kMainButtonWidth, kMainButtonHeight);
}

// The plate every caption shares; `entry` null gives an empty caption.
TPictureCollectionItem Caption(const std::string& name, const MainEntry* entry) {
  const int w = kCaptionWidth, h = kCaptionHeight;
  auto [canvas, cr] = Begin(w, h);
  if (entry != nullptr) {
    // Plate: a slanted dark glass with a steel rim and an orange edge.
    const double slant = 24;
    SlantedRect(cr, 0, 14, w - 4, h - 28, slant);
    SetRgb(cr, kInk);
    cairo_fill(cr);
    SlantedRect(cr, 1.5, 15.5, w - 7, h - 31, slant - 0.5);
    SetGradient(cr, 0, 14, 0, h - 14, {{0, 0xC9D3DE}, {0.5, 0x56627A}, {1, 0x262E3A}});
    cairo_fill(cr);
    SlantedRect(cr, 4.5, 18.5, w - 13, h - 37, slant - 1);
    SetGradient(cr, 0, 18, 0, h - 18, {{0, 0x1A2230}, {0.5, 0x0E141C}, {1, 0x080B10}});
    cairo_fill(cr);
    // Orange accent along the bottom edge and faint speed stripes in the corner.
    SpeedStripes(cr, w - 150, 24, 120, 20, 0x1C2634, 12);
    cairo_move_to(cr, 30, h - 24);
    cairo_line_to(cr, w - 40, h - 24);
    SetGradient(cr, 30, 0, w - 40, 0, {{0, kAccent}, {0.7, kAccentDeep}, {1, 0x0E141C}});
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // Round badge with the icon, overlapping the plate's left end.
    const int middle = h / 2;  // the badge's centre on a whole pixel row
    const double bx = 62, by = middle, br = 56;
    cairo_arc(cr, bx, by, br + 2, 0, 6.3);
    SetRgb(cr, kInk);
    cairo_fill(cr);
    cairo_arc(cr, bx, by, br, 0, 6.3);
    SetGradient(cr, bx - br, by - br, bx + br, by + br,
                {{0, 0xF2F6FA}, {0.45, 0x8A96A6}, {0.55, 0x4A5666}, {1, 0xA8B4C2}});
    cairo_fill(cr);
    cairo_arc(cr, bx, by, br - 7, 0, 6.3);
    SetRgb(cr, kInk);
    cairo_fill(cr);
    cairo_arc(cr, bx, by, br - 8, 0, 6.3);
    SetGradient(cr, 0, by - br, 0, by + br, {{0, kAccentHot}, {0.5, kAccent}, {1, kAccentDeep}});
    cairo_fill(cr);
    cairo_save(cr);
    cairo_arc(cr, bx, by, br - 8, 0, 6.3);
    cairo_clip(cr);
    cairo_pattern_t* gloss = cairo_pattern_create_linear(0, by - br, 0, by);
    cairo_pattern_add_color_stop_rgba(gloss, 0, 1, 1, 1, 0.6);
    cairo_pattern_add_color_stop_rgba(gloss, 1, 1, 1, 1, 0.05);
    cairo_set_source(cr, gloss);
    cairo_rectangle(cr, bx - br, by - br, 2 * br, br - 4);
    cairo_fill(cr);
    cairo_pattern_destroy(gloss);
    cairo_restore(cr);
    DrawIcon(cr, entry->Badge, bx + 1.5, by + 1.5, 58, 0x5A1800);
    DrawIcon(cr, entry->Badge, bx, by, 58, 0xFFFFFF);
    // Title and description.
    Font title{36, true, true};
    const double tx = 136;
    while (TextWidth(cr, entry->Title, title) > w - tx - 30)
      title.Size -= 1;
    ChromeLabel(cr, entry->Title, tx, 78, title, Align::Left,
                {{0, 0xFFFFFF}, {0.45, 0xD0DAE4}, {0.5, 0x5A6676}, {0.65, 0x9AA6B6}, {1, 0xFFFFFF}},
                kInk, 1.6, kAccentDeep, 1.4);
    const Font text{15, true, false};
    Label(cr, entry->Lines[0], tx + 2, 106, text, Align::Left, 0xE6C27A, kInk, 1);
    Label(cr, entry->Lines[1], tx + 2, 126, text, Align::Left, 0xE6C27A, kInk, 1);
  }
  cairo_destroy(cr);
  return Finish(name, canvas);
}

}  // namespace

std::vector<TPictureCollectionItem> MakeMainMenuButtons() {
  // Buttons 1 to 5 show pattern k - 1 of their image, button 6 pattern 0: the first five images
  // hold the five labels, the sixth holds "Exit" alone.
  std::vector<TPictureCollectionItem> items;
  for (int k = 1; k <= 6; ++k) {
    const std::string stem = "MM_" + std::to_string(k);
    const int first = k == 6 ? 5 : 0, count = k == 6 ? 1 : 5;
    items.push_back(MainButtonStrip(stem + "_A", first, count, true));
    items.push_back(MainButtonStrip(stem + "_I", first, count, false));
  }
  return items;
}

std::vector<TPictureCollectionItem> MakeMainMenuCaptions() {
  std::vector<TPictureCollectionItem> items;
  items.push_back(Caption("NullCaption", nullptr));
  for (const MainEntry& e : kEntries)
    items.push_back(Caption(e.Caption, &e));
  return items;
}

}  // namespace velbrix::datagen::menu
