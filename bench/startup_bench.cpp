// Start-up: reading and decoding the three collection files (and making the pictures' 16-bit
// surfaces, as the display's coming up does), and the whole boot of the game in this process up
// to its first presented menu frame.

#include "bench_support.h"
#include "core/paths.h"
#include "media/wave_collection.h"

namespace velbrix::bench {

namespace {

void LoadPictures(benchmark::State& state, const char* file) {
  EnterWorkFolder();
  const std::string path = NativePath(file);
  for (auto _ : state) {
    TPictureCollection pictures;
    pictures.LoadFromFile(path);
    pictures.Restore();
    benchmark::DoNotOptimize(pictures.Count());
  }
}

void LoadSounds(benchmark::State& state) {
  EnterWorkFolder();
  const std::string path = NativePath("Data\\Res\\Sounds.dxw");
  for (auto _ : state) {
    TWaveCollection sounds;
    sounds.LoadFromFile(path);
    benchmark::DoNotOptimize(sounds.Count());
  }
}

void LoadAll(benchmark::State& state) {
  EnterWorkFolder();
  for (auto _ : state) {
    TPictureCollection menu, race;
    TWaveCollection sounds;
    menu.LoadFromFile(NativePath("Data\\Res\\Res1.dxg"));
    race.LoadFromFile(NativePath("Data\\Res\\Res3.dxg"));
    sounds.LoadFromFile(NativePath("Data\\Res\\Sounds.dxw"));
    menu.Restore();
    race.Restore();
    benchmark::DoNotOptimize(menu.Count() + race.Count() + sounds.Count());
  }
}

// The game made, started and run to its first presented frame, in this process: what the
// program does from its entry on, without loading the program itself.
void BootToFirstFrame(benchmark::State& state) {
  EnterWorkFolder();
  int32_t frames = 0;
  for (auto _ : state) {
    runner::HeadlessGame game({.Fps = 85, .Seed = 1, .RealText = true});
    game.Boot();
    while (game.Platform->Screen().FlipCount() == 0 && game.FrameNumber() < 100)
      game.StepFrame();
    frames = game.FrameNumber();
    game.Shutdown();
  }
  // Frames run until the first was presented.
  state.counters["frames"] = frames;
}

}  // namespace

void RegisterStartupBenchmarks() {
  benchmark::RegisterBenchmark("Load/Res1", LoadPictures, "Data\\Res\\Res1.dxg")
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("Load/Res3", LoadPictures, "Data\\Res\\Res3.dxg")
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("Load/Sounds", LoadSounds)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("Load/all", LoadAll)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("Boot/first-frame", BootToFirstFrame)->Unit(benchmark::kMillisecond);
}

}  // namespace velbrix::bench
