// Our blits side by side with SDL's own on the same pictures: the colour-keyed Draw against
// SDL_BlitSurface with a colour key, and DrawTurned against SDL_RenderCopyEx of the software
// renderer, all on RGB565 surfaces.

#include <SDL.h>

#include <cstdio>
#include <stdexcept>
#include <string>

#include "bench_support.h"
#include "platform/surface.h"

namespace velbrix::bench {

namespace {

struct Subject {
  const char* Label;
  bool Menu;  // from the menu pictures, else the race pictures
  const char* Image;
  int32_t X;  // where its top left corner goes
  int32_t Y;
};

// A car, a full-screen background and a bullet.
constexpr Subject kSubjects[] = {
    {"car", false, "Car1", 371, 380},
    {"background", true, "MMBackground", 0, 0},
    {"bullet", false, "BulletG", 397, 296},
};

// Angles in 1/256 of a turn: none, 22.5, 45 and 90 degrees.
constexpr int32_t kAngles[] = {0, 16, 32, 64};

// The picture as both sides see it: colour-keyed, with its 16-bit surface made.
const TPictureCollectionItem& Keyed(const Subject& subject) {
  TPictureCollection& pictures = subject.Menu ? MenuPictures() : RacePictures();
  static std::vector<std::unique_ptr<TPictureCollectionItem>> copies;
  for (const auto& copy : copies) {
    if (copy->Name == subject.Image) return *copy;
  }
  auto copy = std::make_unique<TPictureCollectionItem>(FindImage(pictures, subject.Image));
  copy->Transparent = true;
  copy->Restore();
  copies.push_back(std::move(copy));
  return *copies.back();
}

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

void OurDraw(benchmark::State& state, const Subject* subject) {
  const TPictureCollectionItem& item = Keyed(*subject);
  Surface target(800, 600);
  target.Fill(0x4208);
  for (auto _ : state) {
    Draw(item, target, subject->X, subject->Y, 0);
    benchmark::DoNotOptimize(target.Pixels());
    benchmark::ClobberMemory();
  }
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

// Turned about the picture's centre, which lies where the picture's centre lies unturned.
void OurTurned(benchmark::State& state, const Subject* subject, int32_t angle) {
  const TPictureCollectionItem& item = Keyed(*subject);
  Surface target(800, 600);
  target.Fill(0x4208);
  const int32_t w = item.Width(), h = item.Height();
  for (auto _ : state) {
    DrawTurned(item, target, subject->X + w / 2, subject->Y + h / 2, w, h, 0, 0.5, 0.5, angle);
    benchmark::DoNotOptimize(target.Pixels());
    benchmark::ClobberMemory();
  }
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
  const SDL_Rect to{subject->X, subject->Y, w, h};
  const double degrees = angle * 360.0 / 256.0;
  for (auto _ : state) {
    SDL_RenderCopyEx(renderer, texture, &from, &to, degrees, nullptr, SDL_FLIP_NONE);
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

void RegisterBlitBenchmarks() {
  for (const Subject& s : kSubjects) {
    const std::string name = s.Label;
    benchmark::RegisterBenchmark(("Draw/ours/" + name).c_str(), OurDraw, &s)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("Draw/sdl/" + name).c_str(), SdlBlit, &s)
        ->Unit(benchmark::kMicrosecond);
  }
  for (const Subject& s : kSubjects) {
    for (const int32_t angle : kAngles) {
      const std::string name = std::string(s.Label) + "/" + std::to_string(angle);
      benchmark::RegisterBenchmark(("DrawTurned/ours/" + name).c_str(), OurTurned, &s, angle)
          ->Unit(benchmark::kMicrosecond);
      benchmark::RegisterBenchmark(("DrawTurned/sdl/" + name).c_str(), SdlTurned, &s, angle)
          ->Unit(benchmark::kMicrosecond);
    }
  }
}

}  // namespace velbrix::bench
