// Our blits on RGB565 surfaces: the colour-keyed Draw and DrawTurned. SDL's own blits of the
// same pictures are timed by the SDL benchmark program (sdl/blit_sdl_bench.cpp).

#include <string>

#include "bench_support.h"
#include "blit_subjects.h"
#include "platform/surface.h"

namespace velbrix::bench {

namespace {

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

}  // namespace

void RegisterBlitBenchmarks() {
  for (const Subject& s : kSubjects) {
    const std::string name = s.Label;
    benchmark::RegisterBenchmark(("Draw/ours/" + name).c_str(), OurDraw, &s)
        ->Unit(benchmark::kMicrosecond);
  }
  for (const Subject& s : kSubjects) {
    for (const int32_t angle : kAngles) {
      const std::string name = std::string(s.Label) + "/" + std::to_string(angle);
      benchmark::RegisterBenchmark(("DrawTurned/ours/" + name).c_str(), OurTurned, &s, angle)
          ->Unit(benchmark::kMicrosecond);
    }
  }
}

}  // namespace velbrix::bench
