// A race frame takes nothing from the heap once the race runs: counted over a few hundred
// frames of the busiest race the road allows, staged afresh every 32 frames.

#include <gtest/gtest.h>

#include "perf/allocation_counter.h"
#include "runner/busy_race.h"
#include "support/game_fixture.h"

namespace velbrix::testing {
namespace {

class RaceAllocationTest : public GameFixture {
 protected:
  bool RealText() const override { return true; }

  // A staged scene run for `frames` frames: the allocations the frames made, the road objects
  // that came on the road meanwhile, and how many frames ran with the race undisturbed.
  struct Counted {
    uint64_t Allocations = 0;
    int32_t Spawned = 0;
    int32_t Undisturbed = 0;
  };
  Counted RunScene(int32_t frames) {
    runner::StageBusyRace(*game_);
    Counted c;
    for (int32_t i = 0; i < frames; ++i) {
      const auto used = Road().RoadSlotUsed;
      // The recording devices' lists are the test's, as in the runner: emptied each frame.
      game_->Sound.ClearEvents();
      game_->Music.ClearEvents();
      const uint64_t before = perf::AllocationCount();
      game_->StepFrame();
      // When the song has come round it is loaded again from its file, once a minute or so:
      // that frame is not a steady one.
      bool songLoaded = false;
      for (const auto& e : game_->Music.Events())
        songLoaded = songLoaded || e.What == FakeMusicLibrary::Event::Load;
      if (!songLoaded) c.Allocations += perf::AllocationCount() - before;
      for (size_t slot = 1; slot < used.size(); ++slot)
        c.Spawned += used[slot] == 0 && Road().RoadSlotUsed[slot] == 1 ? 1 : 0;
      c.Undisturbed += runner::BusyRaceRunning(*game_) ? 1 : 0;
    }
    return c;
  }
};

TEST_F(RaceAllocationTest, BusyRaceFramesAllocateNothing) {
  if (!perf::AllocationCounting()) GTEST_SKIP() << "the sanitizers' allocator is not counted";
  Boot();
  Frames(85);
  // The first scene fills the caches: glyphs, lists, the road objects' pool.
  runner::WarmUpBusyRace(*game_, 64);

  const runner::BusyRaceCounts staged = runner::StageBusyRace(*game_);
  EXPECT_EQ(staged.RoadObjects, 30);
  EXPECT_GE(staged.ArmedTraffic, 12);
  EXPECT_GE(staged.Oncoming, 6);
  EXPECT_GE(staged.Bonuses, 6);
  EXPECT_EQ(staged.Exploding, 2);
  EXPECT_EQ(staged.Projectiles, 30);

  // Long enough for the road to clear and fill again: objects are swept and new ones made.
  constexpr int32_t kScenes = 3, kFrames = 200;
  Counted total;
  for (int32_t scene = 0; scene < kScenes; ++scene) {
    const Counted c = RunScene(kFrames);
    total.Allocations += c.Allocations;
    total.Spawned += c.Spawned;
    total.Undisturbed += c.Undisturbed;
  }
  EXPECT_EQ(total.Allocations, 0u) << "heap allocations in " << kScenes * kFrames << " frames";
  EXPECT_GT(total.Spawned, 10);
  // The frames counted were race frames, not a dialog's or the menu's.
  EXPECT_EQ(total.Undisturbed, kScenes * kFrames);
}

}  // namespace
}  // namespace velbrix::testing
