// Whole frames on the headless platform, up to the flip (which there only counts the frame):
// the busy race, the main menu, the options and the high-score screen; and a plain copy of one
// frame's pixels, the floor of any frame's cost.

#include <cstring>
#include <vector>

#include "bench_support.h"
#include "runner/busy_race.h"

namespace velbrix::bench {

namespace {

// The busy scene is staged again after this many frames, before the road thins out.
constexpr int kSceneFrames = 32;

// One game for every run of a benchmark: booting takes far longer than the frames.
runner::HeadlessGame& RaceGame() {
  static const std::unique_ptr<runner::HeadlessGame> game = [] {
    auto g = BootedGame();
    runner::WarmUpBusyRace(*g, 2 * kSceneFrames);
    return g;
  }();
  return *game;
}

void RaceFrame(benchmark::State& state) {
  runner::HeadlessGame* game = &RaceGame();
  runner::StageBusyRace(*game);

  FrameTimes times(state);
  int frames = 0;
  int64_t undisturbed = 0, objects = 0, projectiles = 0, drawn = 0;
  for (auto _ : state) {
    if (frames == kSceneFrames) {
      state.PauseTiming();
      runner::StageBusyRace(*game);
      state.ResumeTiming();
      frames = 0;
    }
    TimedFrame(*game, times);
    ++frames;
    const runner::BusyRaceCounts c = runner::CountBusyRace(*game);
    objects += c.RoadObjects;
    projectiles += c.Projectiles;
    drawn += game->Form->MDXSpriteEngine.Engine().DrawnCount;
    undisturbed += runner::BusyRaceRunning(*game) ? 1 : 0;
  }
  times.Report(state);
  const double n = static_cast<double>(state.iterations());
  state.counters["road_objects"] = static_cast<double>(objects) / n;
  state.counters["projectiles"] = static_cast<double>(projectiles) / n;
  state.counters["sprites_drawn"] = static_cast<double>(drawn) / n;
  state.counters["undisturbed"] = static_cast<double>(undisturbed) / n;
}

enum class Screen { MainMenu, Options, HighScores };

std::unique_ptr<runner::HeadlessGame> ScreenGame(Screen screen) {
  auto game = BootedGame();
  TMForm& form = *game->Form;
  for (int i = 0; i < 600 && form.State.MenuSlide != MenuSlideStage::Still; ++i)
    game->StepFrame();
  if (screen == Screen::Options) form.Screens.At(modes::kOptions).Open();
  if (screen == Screen::HighScores) form.Screens.At(modes::kHighScores).Open();
  for (int i = 0; i < 85; ++i)
    game->StepFrame();
  return game;
}

void ScreenFrame(benchmark::State& state, Screen screen) {
  static std::unique_ptr<runner::HeadlessGame> games[3];
  auto& game = games[static_cast<int>(screen)];
  if (!game) game = ScreenGame(screen);

  FrameTimes times(state);
  for (auto _ : state)
    TimedFrame(*game, times);
  times.Report(state);
}

// 800 x 600 pixels of 16 bits: 960,000 bytes.
void FrameCopy(benchmark::State& state) {
  std::vector<uint16_t> from(800 * 600, 0x1234), to(800 * 600);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size() * sizeof(uint16_t));
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(from.size() * 2));
}

}  // namespace

void RegisterFrameBenchmarks() {
  benchmark::RegisterBenchmark("Frame/copy", FrameCopy)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("Frame/race", RaceFrame)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("Frame/menu", ScreenFrame, Screen::MainMenu)
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("Frame/options", ScreenFrame, Screen::Options)
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("Frame/highscores", ScreenFrame, Screen::HighScores)
      ->Unit(benchmark::kMicrosecond);
}

}  // namespace velbrix::bench
