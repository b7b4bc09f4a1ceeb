// The race instruments' figures rendered with TTF_RenderText_Blended every frame, in the faces
// that our renderer draws them in, and blended onto the same 16-bit surface: what our glyph
// cache (text_bench.cpp) is measured against.

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <stdexcept>

#include "bench_support.h"
#include "car/my_car.h"
#include "platform/text/font_text.h"
#include "screens/text_styles.h"

namespace velbrix::bench {

namespace {

// Where one figure goes: its style, and a point that is its top left corner, or its centre when
// Centred is set.
struct Figure {
  TextStyle Style;
  int32_t X;
  int32_t Y;
  bool Centred;
};

void SdlHudText(benchmark::State& state) {
  runner::HeadlessGame& game = HudGame();
  TMForm& form = *game.Form;
  auto* text = dynamic_cast<FontTextRenderer*>(game.Text.get());
  if (text == nullptr || TTF_Init() != 0) throw std::runtime_error("no font renderer");
  // The faces the styles use, as files at their point sizes.
  TTF_Font* fonts[kTextStyleCount + 1] = {};
  for (TextStyle style : {TextStyle::Score, TextStyle::Time, TextStyle::Level,
                          TextStyle::BonusSeconds, TextStyle::AmmoDigits}) {
    const FontSpec& spec = TextStyleFont(style);
    TTF_Font*& font = fonts[TextStyleNumber(style)];
    // Opened at 96 dots per inch, with kerning turned off on the next line.
    font = TTF_OpenFontDPI(text->FontFileOf(spec).c_str(), spec.PointSize, 96, 96);
    if (font == nullptr) throw std::runtime_error(TTF_GetError());
    TTF_SetFontKerning(font, 0);
  }
  Surface& surface = form.DrawSurface();
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormatFrom(surface.Pixels(), 800, 600, 16, 800 * 2,
                                                           SDL_PIXELFORMAT_RGB565);
  const GameState& s = form.State;
  auto draw = [&](const Figure& f, const char* str) {
    // The style's colour holds red, green and blue in its low three bytes: 0xFFCC00 gives 255,
    // 204, 0.
    const uint32_t rgb = TextStyleFont(f.Style).Colour;
    const SDL_Color colour{static_cast<Uint8>(rgb >> 16), static_cast<Uint8>(rgb >> 8),
                           static_cast<Uint8>(rgb), 255};
    SDL_Surface* rendered = TTF_RenderText_Blended(fonts[TextStyleNumber(f.Style)], str, colour);
    if (rendered == nullptr) return;
    SDL_Rect to{f.X, f.Y, 0, 0};
    // A centred figure 20 pixels wide and 14 high at (65, 94) is drawn from (55, 87).
    if (f.Centred) {
      to.x -= rendered->w / 2;
      to.y -= rendered->h / 2;
    }
    SDL_BlitSurface(rendered, nullptr, target, &to);
    SDL_FreeSurface(rendered);
  };
  char buffer[16];
  // Every call writes the same buffer, so draw must use each result before the next call.
  auto number = [&](int32_t v) {
    std::snprintf(buffer, sizeof buffer, "%d", v);
    return buffer;
  };
  // The game is not stepped inside the loop, so every iteration renders the same figures.
  for (auto _ : state) {
    const TMyCarSprite& car = *form.Race->PlayerCar;
    // TimeLeft is in milliseconds. For 754,000 the minutes give the digits 1 and 2 and the seconds
    // give 34, split into 3 and 4, shown as "12:34".
    const int32_t t = s.TimeLeft, seconds = t / 1000 % 60;
    draw({TextStyle::Level, 65, 94, true}, number(s.Level));
    draw({TextStyle::Score, 65, 183, true}, number(s.Score));
    draw({TextStyle::Time, 46, 266, false}, number(t / 600000));
    draw({TextStyle::Time, 54, 266, false}, number(t / 60000 % 10));
    draw({TextStyle::Time, 62, 264, false}, ":");
    draw({TextStyle::Time, 68, 266, false}, number(seconds / 10));
    draw({TextStyle::Time, 76, 266, false}, number(seconds % 10));
    // Ammo is split into three digits: 137 gives 1, 3 and 7.
    draw({TextStyle::AmmoDigits, 745, 330, true}, number(car.Ammo / 100));
    draw({TextStyle::AmmoDigits, 753, 330, true}, number(car.Ammo / 10 % 10));
    draw({TextStyle::AmmoDigits, 761, 330, true}, number(car.Ammo % 10));
    draw({TextStyle::BonusSeconds, 712, 446, false}, number(car.EngineTime / 1000));
    draw({TextStyle::BonusSeconds, 765, 446, false}, number(car.ShieldTime / 1000));
    benchmark::DoNotOptimize(surface.Pixels());
    benchmark::ClobberMemory();
  }
  SDL_FreeSurface(target);
  for (TTF_Font* font : fonts) {
    if (font != nullptr) TTF_CloseFont(font);
  }
  TTF_Quit();
}

}  // namespace

void RegisterSdlTextBenchmarks() {
  benchmark::RegisterBenchmark("HudText/sdl", SdlHudText)->Unit(benchmark::kMicrosecond);
}

}  // namespace velbrix::bench
