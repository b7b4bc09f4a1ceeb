// The generated sound effects, as the game loads them from its sound collection.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "content/game_assets.h"
#include "media/asset_manifest.h"
#include "media/wave_collection.h"
#include "platform/wave_format.h"

namespace velbrix {
namespace {

std::vector<int> SamplesOf(const WaveData& wave) {
  std::vector<int> out;
  for (size_t i = 0; i + 1 < wave.Samples.size(); i += 2)
    out.push_back(static_cast<int16_t>(wave.Samples[i] | (wave.Samples[i + 1] << 8)));
  return out;
}

// The sound collection the build generated; the tests skip where it has not been generated.
class Sounds : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::filesystem::path path =
        std::filesystem::path(VELBRIX_DATA_DIR) / "Data" / "Res" / "Sounds.dxw";
    if (!std::filesystem::exists(path))
      GTEST_SKIP() << "the game data has not been generated in " << VELBRIX_DATA_DIR;
    sounds.LoadFromFile(path.string());
  }

  TWaveCollection sounds;
};

TEST_F(Sounds, EveryEffectIsThereReadyToPlay) {
  // Every sound the game plays; the list itself is kept in tests/fixtures/data_tables.txt.
  for (const SoundNeed& e : SoundNeeds()) {
    SCOPED_TRACE(e.Name);
    const TWaveCollectionItem* item = sounds.Lookup(e.Name);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->Looped, e.Looped);
    EXPECT_GE(item->MaxPlayingCount, 0);
    const WaveData& wave = item->Wave;
    EXPECT_TRUE(wave.SampleRate == 22050 || wave.SampleRate == 44100);
    EXPECT_EQ(wave.Channels, 1);
    EXPECT_EQ(wave.BitsPerSample, 16);
    const std::vector<int> s = SamplesOf(wave);
    ASSERT_GT(s.size(), 100u);
    EXPECT_LT(s.size(), static_cast<size_t>(wave.SampleRate) * 3);

    int peak = 0, largestStep = 0;
    for (size_t i = 0; i < s.size(); ++i) {
      peak = std::max(peak, std::abs(s[i]));
      if (i > 0) largestStep = std::max(largestStep, std::abs(s[i] - s[i - 1]));
    }
    // Each at the level of its role, none at full scale and none lost in the mix.
    EXPECT_LT(peak, 29300);
    EXPECT_GT(peak, 1500);
    if (e.Looped) {
      // From the last sample back to the first is a step like any other: no click at the loop.
      EXPECT_LE(std::abs(s.front() - s.back()), largestStep / 2);
    } else {
      // One-shot sounds start and end in silence.
      EXPECT_LT(std::abs(s.front()), 200);
      EXPECT_LT(std::abs(s.back()), 200);
    }
  }
}

// A sound that the game restarts at a steady pace, cutting the last one off, is over before the
// next one comes: rockets fly every 200 ms, the gun hits every 100 ms, the clock of the time
// bonus ticks every 100 ms and turrets fire every 400 ms.
TEST_F(Sounds, RepeatedSoundsEndBeforeTheyAreRestarted) {
  struct Pace {
    const char* Name;
    uint64_t EveryMs;
  };
  for (const Pace& p :
       {Pace{"ShotR", 200}, Pace{"BulletSmall", 100}, Pace{"Tick", 100}, Pace{"Bullet", 400}}) {
    SCOPED_TRACE(p.Name);
    const TWaveCollectionItem* item = sounds.Lookup(p.Name);
    ASSERT_NE(item, nullptr);
    EXPECT_LE(WaveLengthMs(item->Wave, WaveFrames::Whole, WaveRounding::Up), p.EveryMs);
  }
}

}  // namespace
}  // namespace velbrix
