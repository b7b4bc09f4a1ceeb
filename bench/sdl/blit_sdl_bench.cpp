// SDL's own blits of the pictures that our blits are timed on: SDL_BlitSurface with a colour key
// against our Draw, and SDL_RenderCopyEx of the software renderer against our DrawTurned, all on
// RGB565 surfaces.

#include <SDL.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "bench_support.h"
#include "blit_subjects.h"
#include "platform/surface.h"

namespace velbrix::bench {

namespace {

// Wraps existing pixels without copying them, so SDL draws straight into our Surface and freeing
// the SDL surface leaves the pixels in place. The pitch is width * 2 bytes, two bytes per RGB565
// pixel. Throws with SDL's message on failure.
SDL_Surface* Wrap(const uint16_t* pixels, int32_t width, int32_t height) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint16_t*>(pixels), width, height,
                                                      16, width * 2, SDL_PIXELFORMAT_RGB565);
  if (s == nullptr) throw std::runtime_error(SDL_GetError());
  return s;
}

// The source picture as an SDL surface with its colour key.
SDL_Surface* KeyedSource(const TPictureCollectionItem& item) {
  SDL_Surface* s = Wrap(item.SurfacePixels().data(), item.Picture.Width, item.Picture.Height);
  SDL_SetColorKey(s, SDL_TRUE, item.ColourKey());
  return s;
}

void SdlBlit(benchmark::State& state, const Subject* subject) {
  const TPictureCollectionItem& item = Keyed(*subject);
  Surface target(800, 600);
  target.Fill(0x4208);
  SDL_Surface* source = KeyedSource(item);
  SDL_Surface* dest = Wrap(target.Pixels(), 800, 600);
  const Rect r = item.PatternRect(0);
  SDL_Rect from{r.Left, r.Top, r.Width(), r.Height()};
  for (auto _ : state) {
    // SDL_BlitSurface writes the clipped rectangle back into its destination rectangle, so the
    // rectangle is set again each iteration; the blit does not use its width and height.
    SDL_Rect to{subject->X, subject->Y, 0, 0};
    SDL_BlitSurface(source, &from, dest, &to);
    benchmark::DoNotOptimize(target.Pixels());
    benchmark::ClobberMemory();
  }
  // Both must have drawn the same picture.
  Surface ours(800, 600);
  ours.Fill(0x4208);
  Draw(item, ours, subject->X, subject->Y, 0);
  if (!std::equal(ours.Pixels(), ours.Pixels() + 800 * 600, target.Pixels())) {
    state.SkipWithError("SDL_BlitSurface drew another picture than Draw");
  }
  SDL_FreeSurface(dest);
  SDL_FreeSurface(source);
}

void SdlTurned(benchmark::State& state, const Subject* subject, int32_t angle) {
  const TPictureCollectionItem& item = Keyed(*subject);
  Surface target(800, 600);
  target.Fill(0x4208);
  SDL_Surface* dest = Wrap(target.Pixels(), 800, 600);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(dest);
  if (renderer == nullptr) throw std::runtime_error(SDL_GetError());
  SDL_Surface* source = KeyedSource(item);
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, source);
  if (texture == nullptr) throw std::runtime_error(SDL_GetError());
  const Rect r = item.PatternRect(0);
  const SDL_Rect from{r.Left, r.Top, r.Width(), r.Height()};
  const int32_t w = item.Width(), h = item.Height();
  // With no centre given, SDL turns about the centre of this rectangle, which is the same point
  // OurTurned passes: X + w/2, Y + h/2.
  const SDL_Rect to{subject->X, subject->Y, w, h};
  // Converts the angle from 1/256 turns to degrees: 16 gives 22.5 and 64 gives 90.
  const double degrees = angle * 360.0 / 256.0;
  for (auto _ : state) {
    SDL_RenderCopyEx(renderer, texture, &from, &to, degrees, nullptr, SDL_FLIP_NONE);
    // The renderer may batch its commands; flushing makes each iteration's copy happen inside the
    // timed loop.
    SDL_RenderFlush(renderer);
    benchmark::DoNotOptimize(target.Pixels());
    benchmark::ClobberMemory();
  }
  SDL_DestroyTexture(texture);
  SDL_FreeSurface(source);
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(dest);
}

}  // namespace

void RegisterSdlBlitBenchmarks() {
  for (const Subject& s : kSubjects) {
    const std::string name = s.Label;
    benchmark::RegisterBenchmark(("Draw/sdl/" + name).c_str(), SdlBlit, &s)
        ->Unit(benchmark::kMicrosecond);
  }
  for (const Subject& s : kSubjects) {
    for (const int32_t angle : kAngles) {
      const std::string name = std::string(s.Label) + "/" + std::to_string(angle);
      benchmark::RegisterBenchmark(("DrawTurned/sdl/" + name).c_str(), SdlTurned, &s, angle)
          ->Unit(benchmark::kMicrosecond);
    }
  }
}

}  // namespace velbrix::bench
