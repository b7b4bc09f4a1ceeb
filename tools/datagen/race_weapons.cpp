// Weapon mounts, drawn on the player's car and on armed traffic: a machine gun on the roof, twin
// side guns, a roof rocket launcher and twin side rocket pods. Each is drawn pointing up the
// road; the "_I" forms, for oncoming traffic, are the same turned half round.

#include <cmath>

#include "datagen/art_common.h"
#include "datagen/race_art.h"
#include "datagen/race_parts.h"

namespace velbrix::datagen::race {

namespace {

const Rgb kGunmetal = Hex(0x5a6068);
const Rgb kOlive = Hex(0x5c6a3c);
const Rgb kOutline = Hex(0x0c0d10);

void Outlined(cairo_t* cr, double width = 1) {
  SetColour(cr, kOutline);
  cairo_set_line_width(cr, width);
  cairo_stroke(cr);
}

// A barrel of width w from y0 down to y1, centred on x, with a muzzle brake at the top.
void Barrel(cairo_t* cr, double x, double w, double y0, double y1) {
  cairo_rectangle(cr, x - w / 2, y0 + 2, w, y1 - y0 - 2);
  FillRound(cr, x - w / 2, w, Hex(0x2c3036), 0.5);
  Outlined(cr, 0.8);
  cairo_rectangle(cr, x - w / 2 - 0.8, y0, w + 1.6, 3);
  FillRound(cr, x - w / 2 - 0.8, w + 1.6, Hex(0x50565e), 0.5);
  Outlined(cr, 0.8);
}

// Machine gun on a roof ring, 12 x 34; the ring is centred 24 from the top.
RgbImage DrawTopGun() {
  return DrawPicture(12, 34, [](cairo_t* cr) {
    cairo_arc(cr, 6, 24, 5.5, 0, 2 * M_PI);
    FillRound(cr, 0.5, 11, kGunmetal, 0.55);
    Outlined(cr);
    cairo_arc(cr, 6, 24, 3.2, 0, 2 * M_PI);
    SetColour(cr, Hex(0x2a2e34));
    cairo_fill(cr);
    Barrel(cr, 6, 3, 0.5, 18);
    // Receiver with its ammunition box.
    RoundedRect(cr, 3, 13, 6, 12, 1.5);
    FillRound(cr, 3, 6, Hex(0x6c737c), 0.55);
    Outlined(cr);
    cairo_rectangle(cr, 8.5, 17, 3, 6);
    FillRound(cr, 8.5, 3, Hex(0x6a6030), 0.5);
    Outlined(cr, 0.8);
    // Cooling holes along the barrel.
    for (double y = 5; y < 12; y += 2.5) {
      cairo_rectangle(cr, 5.5, y, 1, 1);
    }
    SetColour(cr, Hex(0x0a0a0a));
    cairo_fill(cr);
  });
}

// Side gun, 9 x 36, for the left side of the car: its bracket points to the right.
RgbImage DrawSideGun() {
  return DrawPicture(9, 36, [](cairo_t* cr) {
    // Bracket to the body.
    cairo_rectangle(cr, 5, 18, 4, 5);
    FillRoundVertical(cr, 18, 5, kGunmetal, 0.5);
    Outlined(cr, 0.8);
    Barrel(cr, 4, 2.6, 0.5, 20);
    // Cooling jacket.
    RoundedRect(cr, 1.8, 6, 4.4, 10, 1.2);
    FillRound(cr, 1.8, 4.4, Hex(0x767e88), 0.5);
    Outlined(cr, 0.8);
    for (double y = 7.5; y < 15; y += 2.2)
      cairo_rectangle(cr, 3.5, y, 1, 1);
    SetColour(cr, Hex(0x0a0a0a));
    cairo_fill(cr);
    // Body and drum.
    RoundedRect(cr, 1, 16, 6, 16, 1.8);
    FillRound(cr, 1, 6, kGunmetal, 0.55);
    Outlined(cr);
    cairo_arc(cr, 4, 27, 2.2, 0, 2 * M_PI);
    SetColour(cr, Hex(0x2a2e34));
    cairo_fill(cr);
  });
}

// Twin-tube roof launcher, 12 x 28, rocket noses showing at the front.
RgbImage DrawTopLauncher() {
  return DrawPicture(12, 28, [](cairo_t* cr) {
    for (double x : {3.3, 8.7}) {
      cairo_move_to(cr, x - 1.6, 5);
      cairo_line_to(cr, x, 0.5);
      cairo_line_to(cr, x + 1.6, 5);
      cairo_close_path(cr);
      SetColour(cr, Hex(0xd42020));
      cairo_fill_preserve(cr);
      Outlined(cr, 0.8);
    }
    RoundedRect(cr, 0.5, 4, 11, 22, 2);
    FillRound(cr, 0.5, 11, kOlive, 0.55);
    Outlined(cr);
    for (double x : {3.3, 8.7}) {
      cairo_arc(cr, x, 6, 2, 0, 2 * M_PI);
      SetColour(cr, Hex(0x16180f));
      cairo_fill(cr);
    }
    // Warning band and the pivot.
    cairo_rectangle(cr, 1, 12, 10, 2);
    SetColour(cr, Hex(0xe8c020));
    cairo_fill(cr);
    cairo_arc(cr, 6, 21, 2.5, 0, 2 * M_PI);
    FillRound(cr, 3.5, 5, kGunmetal, 0.5);
    Outlined(cr, 0.8);
  });
}

// Single rocket pod, 11 x 24, for the left side: its bracket points to the right.
RgbImage DrawSidePod() {
  return DrawPicture(11, 24, [](cairo_t* cr) {
    cairo_rectangle(cr, 7, 10, 4, 5);
    FillRoundVertical(cr, 10, 5, kGunmetal, 0.5);
    Outlined(cr, 0.8);
    // Fins at the back.
    cairo_move_to(cr, 0.5, 23.5);
    cairo_line_to(cr, 2, 18);
    cairo_line_to(cr, 8, 18);
    cairo_line_to(cr, 9.5, 23.5);
    cairo_close_path(cr);
    SetColour(cr, Hex(0x33372e));
    cairo_fill_preserve(cr);
    Outlined(cr, 0.8);
    // Tube and the rocket nose.
    cairo_move_to(cr, 2.8, 6);
    cairo_line_to(cr, 5, 0.5);
    cairo_line_to(cr, 7.2, 6);
    cairo_close_path(cr);
    SetColour(cr, Hex(0xd42020));
    cairo_fill_preserve(cr);
    Outlined(cr, 0.8);
    RoundedRect(cr, 1.5, 5, 7, 16, 2.5);
    FillRound(cr, 1.5, 7, kOlive, 0.55);
    Outlined(cr);
    cairo_rectangle(cr, 2, 9, 6, 1.5);
    SetColour(cr, Hex(0xe8c020));
    cairo_fill(cr);
  });
}

}  // namespace

std::vector<TPictureCollectionItem> RaceWeaponImages() {
  std::vector<TPictureCollectionItem> items;
  const RgbImage topGun = DrawTopGun(), sideGun = DrawSideGun();
  const RgbImage topLauncher = DrawTopLauncher(), sidePod = DrawSidePod();
  const struct {
    const char* name;
    RgbImage picture;
  } mounts[] = {
      {"MG_Top", topGun},     {"MG_Left", sideGun}, {"MG_Right", Mirrored(sideGun)},
      {"R_Top", topLauncher}, {"R_Left", sidePod},  {"R_Right", Mirrored(sidePod)},
  };
  for (const auto& m : mounts) {
    items.push_back(MakeItem(m.name, m.picture));
    items.push_back(MakeItem(std::string(m.name) + "_I", Turned180(m.picture)));
  }
  return items;
}

}  // namespace velbrix::datagen::race
