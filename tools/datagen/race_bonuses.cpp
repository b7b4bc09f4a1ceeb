// The bonuses lying on the road: round badges that pulse, with a glint running round the rim,
// and an emblem for what they give.

#include <cmath>
#include <functional>

#include "datagen/art_common.h"
#include "datagen/race_art.h"
#include "datagen/race_parts.h"

namespace velbrix::datagen::race {

using namespace road_kinds;

namespace {

// Each badge is a 36 x 36 cell animated over 8 frames, and BonusItem lays all 8 in a single row
// (columns = kFrames).
constexpr int kSize = 36;
constexpr int kFrames = 8;
// Near-black outline colour used by Inked and by the badge's dark rings.
const Rgb kInk = Hex(0x101114);

using Emblem = std::function<void(cairo_t* cr)>;

// Fills the current path white with a dark rim.
void Inked(cairo_t* cr, const Rgb& fill = Hex(0xfcfcf6)) {
  // The stroke goes down first and the fill second, so the fill covers the inner half of the 2.2
  // px line and leaves a rim of about 1.1 px outside the path.
  SetColour(cr, kInk);
  cairo_set_line_width(cr, 2.2);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke_preserve(cr);
  SetColour(cr, fill);
  cairo_fill(cr);
}

// A cartridge standing up, centred on x, tip at y.
void Bullet(cairo_t* cr, double x, double y) {
  // Traces a 5 px wide case from y+14 up to y+5, then a rounded tip from y+5 to y.
  cairo_move_to(cr, x - 2.5, y + 14);
  cairo_line_to(cr, x - 2.5, y + 5);
  cairo_curve_to(cr, x - 2.5, y + 2, x - 1, y, x, y);
  cairo_curve_to(cr, x + 1, y, x + 2.5, y + 2, x + 2.5, y + 5);
  cairo_line_to(cr, x + 2.5, y + 14);
  cairo_close_path(cr);
  Inked(cr, Hex(0xf4d27a));
  // This band is painted after Inked so it lies over the yellow fill at the base of the tip.
  cairo_rectangle(cr, x - 2.5, y + 5, 5, 1.2);
  SetColour(cr, Hex(0x8a6a20));
  cairo_fill(cr);
}

// The outline is built under the translate and scale, but restored before Inked. Cairo keeps the
// path in device space and reads the line width at stroke time, so the 2.2 px rim stays the same
// width at any scale.
void RocketEmblem(cairo_t* cr, double x, double y, double scale) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, scale, scale);
  cairo_move_to(cr, 0, 0);
  cairo_curve_to(cr, 2.5, 2, 3, 4, 3, 7);
  cairo_line_to(cr, 3, 13);
  cairo_line_to(cr, 5.5, 17);
  cairo_line_to(cr, 5.5, 19);
  cairo_line_to(cr, -5.5, 19);
  cairo_line_to(cr, -5.5, 17);
  cairo_line_to(cr, -3, 13);
  cairo_line_to(cr, -3, 7);
  cairo_curve_to(cr, -3, 4, -2.5, 2, 0, 0);
  cairo_close_path(cr);
  cairo_restore(cr);
  Inked(cr);
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, scale, scale);
  // The red band uses the rocket's scaled units again (y 9 to 11), but is filled after the
  // restore.
  cairo_rectangle(cr, -3, 9, 6, 2);
  cairo_restore(cr);
  SetColour(cr, Hex(0xd02020));
  cairo_fill(cr);
}

// phase goes once round the circle over the 8 frames. Frame 0 gives pulse 0.5, frame 2 gives 1 and
// frame 6 gives 0. At pulse 1 the ring reaches 17.2 + 0.8 = 18 px, exactly half of kSize, so the
// glow never leaves the cell.
void Badge(cairo_t* cr, int frame, const Rgb& colour, const Emblem& emblem) {
  const double c = kSize / 2.0;
  const double phase = 2 * M_PI * frame / kFrames;
  const double pulse = 0.5 + 0.5 * std::sin(phase);
  // Glow ring that swells and brightens.
  const double ring = 15.2 + 2.0 * pulse;
  cairo_arc(cr, c, c, ring + 0.8, 0, 2 * M_PI);
  SetColour(cr, kInk);
  cairo_fill(cr);
  cairo_arc(cr, c, c, ring, 0, 2 * M_PI);
  SetColour(cr, Shade(colour, 0.25 + 0.45 * pulse));
  cairo_fill(cr);
  // The disc, domed.
  cairo_arc(cr, c, c, 13.5, 0, 2 * M_PI);
  SetColour(cr, kInk);
  cairo_fill(cr);
  // The inner circle of the radial gradient sits up and to the left of the centre, which puts the
  // dome's highlight there.
  cairo_pattern_t* p = cairo_pattern_create_radial(c - 4, c - 5, 1, c, c, 13);
  AddStop(p, 0, Shade(colour, 0.45 + 0.2 * pulse));
  AddStop(p, 0.55, colour);
  AddStop(p, 1, Shade(colour, -0.45));
  // The disc (12.6) sits inside the 13.5 ink circle, leaving a 0.9 px dark rim around it.
  cairo_arc(cr, c, c, 12.6, 0, 2 * M_PI);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  // A glint running round the rim.
  cairo_arc(cr, c, c, 11.2, phase - 0.5, phase + 0.5);
  cairo_set_line_width(cr, 1.8);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
  cairo_stroke(cr);
  // Emblem, breathing with the pulse.
  cairo_save(cr);
  cairo_translate(cr, c, c);
  const double s = 0.95 + 0.08 * pulse;
  cairo_scale(cr, s, s);
  cairo_translate(cr, -c, -c);
  emblem(cr);
  cairo_restore(cr);
}

// Builds one row of kFrames cells, with frame i painted by Badge(i) in the bonus colour.
TPictureCollectionItem BonusItem(const std::string& name, const Rgb& colour, const Emblem& e) {
  return PatternItem(name, kSize, kSize, kFrames, kFrames,
                     [&](cairo_t* cr, int i) { Badge(cr, i, colour, e); });
}

}  // namespace

// Each item takes its name from RoadObjectName of its road kind. The single and double weapons
// share one colour, and so do the single and double rockets.
std::vector<TPictureCollectionItem> RaceBonusImages() {
  const double c = kSize / 2.0;
  const Rgb weapon = Hex(0xe8871c), rocket = Hex(0xd43a2a);
  std::vector<TPictureCollectionItem> items;
  items.push_back(
      BonusItem(RoadObjectName(kGun), weapon, [&](cairo_t* cr) { Bullet(cr, c, c - 7); }));
  items.push_back(BonusItem(RoadObjectName(kEngine), Hex(0x2a72e0), [&](cairo_t* cr) {
    // Two chevrons: more speed.
    for (double dy : {-5.0, 3.0}) {
      cairo_move_to(cr, c - 8, c + dy + 5);
      cairo_line_to(cr, c, c + dy - 3);
      cairo_line_to(cr, c + 8, c + dy + 5);
      cairo_line_to(cr, c + 8, c + dy + 9);
      cairo_line_to(cr, c, c + dy + 1);
      cairo_line_to(cr, c - 8, c + dy + 9);
      cairo_close_path(cr);
      Inked(cr);
    }
  }));
  // Shield outline first, then a cross stroked in the badge's own green so it reads as cut into
  // the white.
  items.push_back(BonusItem(RoadObjectName(kShield), Hex(0x24a04a), [&](cairo_t* cr) {
    cairo_move_to(cr, c, c - 9);
    cairo_curve_to(cr, c + 4, c - 7, c + 7, c - 7, c + 8, c - 7);
    cairo_curve_to(cr, c + 8, c + 1, c + 6, c + 6, c, c + 10);
    cairo_curve_to(cr, c - 6, c + 6, c - 8, c + 1, c - 8, c - 7);
    cairo_curve_to(cr, c - 7, c - 7, c - 4, c - 7, c, c - 9);
    cairo_close_path(cr);
    Inked(cr);
    cairo_move_to(cr, c, c - 6);
    cairo_line_to(cr, c, c + 7);
    cairo_move_to(cr, c - 5.5, c - 2);
    cairo_line_to(cr, c + 5.5, c - 2);
    SetColour(cr, Hex(0x24a04a));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
  }));
  // A plus sign whose arms are 5.6 px wide and reach 9 px from the centre.
  items.push_back(BonusItem(RoadObjectName(kEnergy), Hex(0xe0304e), [&](cairo_t* cr) {
    cairo_move_to(cr, c - 2.8, c - 9);
    cairo_line_to(cr, c + 2.8, c - 9);
    cairo_line_to(cr, c + 2.8, c - 2.8);
    cairo_line_to(cr, c + 9, c - 2.8);
    cairo_line_to(cr, c + 9, c + 2.8);
    cairo_line_to(cr, c + 2.8, c + 2.8);
    cairo_line_to(cr, c + 2.8, c + 9);
    cairo_line_to(cr, c - 2.8, c + 9);
    cairo_line_to(cr, c - 2.8, c + 2.8);
    cairo_line_to(cr, c - 9, c + 2.8);
    cairo_line_to(cr, c - 9, c - 2.8);
    cairo_line_to(cr, c - 2.8, c - 2.8);
    cairo_close_path(cr);
    Inked(cr);
  }));
  items.push_back(BonusItem(RoadObjectName(kGun2), weapon, [&](cairo_t* cr) {
    Bullet(cr, c - 4, c - 7);
    Bullet(cr, c + 4, c - 7);
  }));
  items.push_back(BonusItem(RoadObjectName(kRockets), rocket,
                            [&](cairo_t* cr) { RocketEmblem(cr, c, c - 10, 1.0); }));
  items.push_back(BonusItem(RoadObjectName(kRockets2), rocket, [&](cairo_t* cr) {
    RocketEmblem(cr, c - 5, c - 9, 0.9);
    RocketEmblem(cr, c + 5, c - 9, 0.9);
  }));
  // Dark bomb body, a grey highlight, the fuse cap, the curved fuse, then the spark at its end.
  items.push_back(BonusItem(RoadObjectName(kMegaBomb), Hex(0x7a3ed0), [&](cairo_t* cr) {
    cairo_arc(cr, c - 1, c + 2, 7.5, 0, 2 * M_PI);
    Inked(cr, Hex(0x2a2a30));
    cairo_arc(cr, c - 3.5, c - 0.5, 2.2, 0, 2 * M_PI);
    SetColour(cr, Hex(0x8a8a96));
    cairo_fill(cr);
    cairo_rectangle(cr, c + 2, c - 7, 4, 4);
    Inked(cr, Hex(0x6a6a74));
    cairo_move_to(cr, c + 5, c - 6);
    cairo_curve_to(cr, c + 7, c - 9, c + 9, c - 8, c + 9, c - 10);
    SetColour(cr, kInk);
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
    // Fuse spark.
    for (int k = 0; k < 6; ++k) {
      // Six rays, pi/3 apart, radiating 3 px from the fuse end at (c+9, c-10). All six are stroked
      // together.
      const double a = k * M_PI / 3;
      cairo_move_to(cr, c + 9, c - 10);
      cairo_line_to(cr, c + 9 + 3 * std::cos(a), c - 10 + 3 * std::sin(a));
    }
    SetColour(cr, Hex(0xffe060));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
  }));
  return items;
}

}  // namespace velbrix::datagen::race
