#pragma once

// What the benchmarks share: a working folder with the generated data, a booted game, the
// pictures, and per-frame timing that yields a true median.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "media/picture_collection.h"
#include "perf/allocation_counter.h"
#include "runner/headless_game.h"

namespace velbrix::bench {

// The folder that holds the generated Data/ (the build folder, or $VELBRIX_DATA_DIR).
std::string DataDir();

// Makes a working folder of the benchmarks' own with the pictures, sounds and songs linked in
// and an empty Data/Save, and goes there (once per process).
void EnterWorkFolder();

// A game booted from the data, through its first second of the main menu at 85 frames per
// second, with the real font renderer.
std::unique_ptr<runner::HeadlessGame> BootedGame();

// A booted game in the busy race scene, staged once and shared by the text benchmarks.
runner::HeadlessGame& HudGame();

// A picture collection loaded from Data/Res with its surfaces made.
TPictureCollection& MenuPictures();
TPictureCollection& RacePictures();

// Per-frame wall-clock times of one benchmark run, kept without allocating inside the loop,
// and the heap allocations made between Start and Stop. Frames in which the song came round
// and was loaded again from its file are told apart: that load allocates, once a minute or so.
class FrameTimes {
 public:
  explicit FrameTimes(const benchmark::State& state) {
    times_.reserve(static_cast<size_t>(state.max_iterations));
  }
  void Start() {
    allocations_at_ = perf::AllocationCount();
    start_ = std::chrono::steady_clock::now();
  }
  void Stop(bool songLoaded) {
    const auto now = std::chrono::steady_clock::now();
    const uint64_t allocations = perf::AllocationCount() - allocations_at_;
    if (songLoaded) {
      ++song_frames_;
      song_allocations_ += allocations;
    } else {
      allocations_ += allocations;
    }
    times_.push_back(std::chrono::duration<double, std::micro>(now - start_).count());
  }
  // Sets the counters "median_us", "p99_us", "allocs_per_frame" (frames without a song load),
  // "song_loads" and "allocs_per_song_load".
  void Report(benchmark::State& state) {
    if (times_.empty()) return;
    std::vector<double> sorted = times_;
    std::sort(sorted.begin(), sorted.end());
    state.counters["median_us"] = sorted[sorted.size() / 2];
    state.counters["p99_us"] = sorted[std::min(sorted.size() - 1, sorted.size() * 99 / 100)];
    const uint64_t others = times_.size() - song_frames_;
    state.counters["allocs_per_frame"] =
        others > 0 ? static_cast<double>(allocations_) / static_cast<double>(others) : 0;
    state.counters["song_loads"] = static_cast<double>(song_frames_);
    state.counters["allocs_per_song_load"] =
        song_frames_ > 0
            ? static_cast<double>(song_allocations_) / static_cast<double>(song_frames_)
            : 0;
  }

 private:
  std::vector<double> times_;
  std::chrono::steady_clock::time_point start_;
  uint64_t allocations_at_ = 0;
  uint64_t allocations_ = 0;
  uint64_t song_frames_ = 0;
  uint64_t song_allocations_ = 0;
};

// One frame of the game, timed; the recording devices' lists belong to the harness and are
// emptied before it, as the runner does.
inline void TimedFrame(runner::HeadlessGame& game, FrameTimes& times) {
  game.Sound.ClearEvents();
  game.Music.ClearEvents();
  times.Start();
  game.StepFrame();
  bool songLoaded = false;
  for (const auto& e : game.Music.Events())
    songLoaded = songLoaded || e.What == FakeMusicLibrary::Event::Load;
  times.Stop(songLoaded);
}

}  // namespace velbrix::bench
