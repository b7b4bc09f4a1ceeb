#pragma once

// Drawing helpers shared by the menu pictures: the house colours, metal frames, glossy plates,
// outlined text and the top-down sports car of the car selection.

#include <cairo.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>

#include "media/picture_item.h"

namespace velbrix::datagen::menu {

// The menu palette (0xRRGGBB).
inline constexpr uint32_t kInk = 0x06080C;         // outlines
inline constexpr uint32_t kPanelDeep = 0x0B1018;   // panel interiors
inline constexpr uint32_t kPanelMid = 0x18222F;    // raised panel faces
inline constexpr uint32_t kSteelDark = 0x2C3644;   // dark metal
inline constexpr uint32_t kSteel = 0x6B7888;       // metal
inline constexpr uint32_t kSteelLight = 0xC9D3DE;  // metal highlights
inline constexpr uint32_t kAccent = 0xFF8A00;      // the game's orange
inline constexpr uint32_t kAccentHot = 0xFFD24A;   // highlighted orange
inline constexpr uint32_t kAccentDeep = 0xB23A00;  // shaded orange
inline constexpr uint32_t kLabelIdle = 0xA9B4C2;   // label text of an idle button

// A colour stop of a gradient: offset 0..1 and 0xRRGGBB.
struct Stop {
  double Offset;
  uint32_t Rgb;
};

void SetRgb(cairo_t* cr, uint32_t rgb, double alpha = 1.0);
// Sets a linear gradient from (x0, y0) to (x1, y1) as the source.
void SetGradient(cairo_t* cr, double x0, double y0, double x1, double y1,
                 std::initializer_list<Stop> stops);
// Mixes two colours: t = 0 gives a, 1 gives b.
uint32_t Mix(uint32_t a, uint32_t b, double t);

// Paths.
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
// A plate whose left and right ends are slanted by `slant` pixels (top edge shifted right).
void SlantedRect(cairo_t* cr, double x, double y, double w, double h, double slant);
// A rectangle with its four corners cut off by `cut` pixels.
void ChamferRect(cairo_t* cr, double x, double y, double w, double h, double cut);

// A framed metal panel: dark outline, bevelled steel rim of `rim` pixels and a dark recessed
// interior (the area text is drawn on). The path is a chamfered rectangle.
void MetalPanel(cairo_t* cr, double x, double y, double w, double h, double rim, double cut);
// A recessed dark area inside a panel (for text fields, table rows).
void Recess(cairo_t* cr, double x, double y, double w, double h, double r, uint32_t top,
            uint32_t bottom);
// Small rivet heads.
void Rivet(cairo_t* cr, double x, double y, double r);
// Diagonal hazard-like speed stripes inside a clip area.
void SpeedStripes(cairo_t* cr, double x, double y, double w, double h, uint32_t rgb, double step);

// Button bodies. The idle look is gunmetal; the active look is a glossy face in the given
// colours (top, middle, bottom) with a bright rim.
enum class Shape { Slanted, Chamfered, Rounded };
struct FaceColours {
  uint32_t Top, Middle, Bottom;
};
inline constexpr FaceColours kOrangeFace{0xFFE070, 0xFF8A00, 0xA83000};
inline constexpr FaceColours kGreenFace{0xB8FF8A, 0x2EB82E, 0x0C5A14};
inline constexpr FaceColours kRedFace{0xFFB0A0, 0xE02A1A, 0x7A0A06};
void ShapePath(cairo_t* cr, Shape shape, double x, double y, double w, double h, double size);
void ButtonBody(cairo_t* cr, Shape shape, double x, double y, double w, double h, double size,
                bool active, const FaceColours& face);

// Text. Faces: sans serif, optionally bold and italic.
struct Font {
  double Size = 16;
  bool Bold = true;
  bool Italic = false;
};
void UseFont(cairo_t* cr, const Font& font);
double TextWidth(cairo_t* cr, const std::string& text, const Font& font);
enum class Align { Left, Centre, Right };
// Draws text with its baseline at y: an outline of `outline` pixels in `outlineRgb` behind a
// fill of `fillRgb` (or the gradient set by `gradient` if given, from top to bottom of the caps).
void Label(cairo_t* cr, const std::string& text, double x, double y, const Font& font, Align align,
           uint32_t fillRgb, uint32_t outlineRgb, double outline);
// Chrome lettering: a vertical gradient from `top` through a bright horizon line to `bottom`,
// with a dark outline and an optional coloured outer glow ring.
void ChromeLabel(cairo_t* cr, const std::string& text, double x, double y, const Font& font,
                 Align align, std::initializer_list<Stop> fill, uint32_t outlineRgb, double outline,
                 uint32_t ringRgb, double ring);

// The game's name in chrome italic capitals with an orange ring, baseline at y, starting at x.
// Returns the width of the lettering.
double Logo(cairo_t* cr, double x, double y, double size);

// The top-down sports car (nose up) centred on (cx, cy), `length` pixels long. `engineRgb` is
// the colour of the engine glow at the tail, `stripeRgb` the racing stripes.
struct CarLook {
  uint32_t Body;
  uint32_t Stripe;
  uint32_t Engine;
  int Style;  // 0 twin stripes, 1 single wide stripe, 2 side flashes, 3 chequered nose
};
void TopDownCar(cairo_t* cr, double cx, double cy, double length, const CarLook& look);

// Icons drawn on captions and panels, inside a box of `size` pixels centred on (cx, cy).
enum class Icon { Flag, Gear, Trophy, Question, Globe, Power, Monitor, Note, Speaker, Pencil };
void DrawIcon(cairo_t* cr, Icon icon, double cx, double cy, double size, uint32_t rgb);

// A deterministic pseudo-random source for scattered details (windows, stars, grain).
class Scatter {
 public:
  explicit Scatter(uint32_t seed) : seed_(seed) {}
  // A number in [0, 1).
  double Next();
  double Range(double lo, double hi) { return lo + (hi - lo) * Next(); }

 private:
  uint32_t seed_;
};

// Turns a canvas into a collection item (and frees the canvas).
TPictureCollectionItem Finish(const std::string& name, cairo_surface_t* canvas,
                              int patternWidth = 0, int patternHeight = 0, bool transparent = true);

// The cairo context of a fresh canvas; the caller destroys both.
std::pair<cairo_surface_t*, cairo_t*> Begin(int width, int height);

}  // namespace velbrix::datagen::menu
