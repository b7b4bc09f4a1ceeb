// The race instruments' figures drawn through our glyph cache as the race frame draws them. The
// SDL benchmark program (sdl/text_sdl_bench.cpp) renders the same strings with SDL_ttf.

#include "bench_support.h"
#include "shell/form.h"

namespace velbrix::bench {

namespace {

void OurHudText(benchmark::State& state) {
  TMForm& form = *HudGame().Form;
  for (auto _ : state) {
    form.DrawRaceNumbers();
    form.UpdateHudPanels();
    benchmark::DoNotOptimize(form.DrawSurface().Pixels());
    benchmark::ClobberMemory();
  }
}

}  // namespace

void RegisterTextBenchmarks() {
  benchmark::RegisterBenchmark("HudText/ours", OurHudText)->Unit(benchmark::kMicrosecond);
}

}  // namespace velbrix::bench
