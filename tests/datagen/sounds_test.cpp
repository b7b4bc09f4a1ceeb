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

namespace velbrix {
namespace {

std::vector<int> SamplesOf(const WaveData& wave) {
  std::vector<int> out;
  for (size_t i = 0; i + 1 < wave.Samples.size(); i += 2)
    out.push_back(static_cast<int16_t>(wave.Samples[i] | (wave.Samples[i + 1] << 8)));
  return out;
}

TEST(Sounds, EveryEffectIsThereReadyToPlay) {
  const std::filesystem::path path =
      std::filesystem::path(VELBRIX_DATA_DIR) / "Data" / "Res" / "Sounds.dxw";
  if (!std::filesystem::exists(path))
    GTEST_SKIP() << "the game data has not been generated in " << VELBRIX_DATA_DIR;
  TWaveCollection sounds;
  sounds.LoadFromFile(path.string());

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
    // Loud but never at full scale, so nothing clips; the engine hums well below the rest.
    EXPECT_LT(peak, 32000);
    EXPECT_GT(peak, e.Name == "Engine" ? 14000 : 26000);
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

}  // namespace
}  // namespace velbrix
