// A sound collection holds only waves that the sound devices play: a rate they refuse is a
// damaged file, refused with the file's name when it is read, not later when the sound device
// makes the wave's buffer (where the message could not say which file was broken).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "core/errors.h"
#include "media/wave_collection.h"
#include "platform/headless/headless_platform.h"
#include "platform/headless/recording_sound.h"

namespace velbrix {
namespace {

// A sound collection of one short wave written at `rate` samples a second.
std::vector<uint8_t> CollectionAtRate(uint32_t rate) {
  TWaveCollection sounds;
  TWaveCollectionItem item;
  item.Name = "Bonus";
  item.Wave.SampleRate = 22050;
  item.Wave.Samples.assign(16, 0);
  sounds.Add(std::move(item));
  std::vector<uint8_t> bytes = sounds.SaveToBytes();
  // The rate field of the wave's "fmt " chunk, and the bytes a second after it.
  const std::string_view tag = "fmt ";
  const auto fmt = std::search(bytes.begin(), bytes.end(), tag.begin(), tag.end()) - bytes.begin();
  for (int i = 0; i < 4; ++i) {
    bytes[static_cast<size_t>(fmt + 12 + i)] = static_cast<uint8_t>(rate >> (8 * i));
    bytes[static_cast<size_t>(fmt + 16 + i)] = static_cast<uint8_t>((rate * 2) >> (8 * i));
  }
  return bytes;
}

TEST(PlayableWaves, RatesTheDevicesRefuseAreDamage) {
  const struct {
    uint32_t rate;
    bool loads;
  } cases[] = {{34, false},    {999, false},    {1000, true},   {8000, true},
               {192000, true}, {192001, false}, {768000, false}};
  for (const auto& c : cases) {
    TWaveCollection sounds;
    std::string message;
    try {
      sounds.LoadFromBytes(CollectionAtRate(c.rate), "Data/Res/Sounds.dxw");
    } catch (const GameError& e) {
      message = e.what();
    }
    if (!c.loads) {
      EXPECT_EQ(message.rfind("Damaged file \"Data/Res/Sounds.dxw\": ", 0), 0u) << c.rate;
      EXPECT_NE(message.find("unsupported sample rate " + std::to_string(c.rate)),
                std::string::npos)
          << message;
      continue;
    }
    ASSERT_EQ(message, "") << c.rate;
    // What loads, the device plays.
    ManualClock clock;
    RecordingSoundDevice device(clock);
    EXPECT_NO_THROW(sounds.Restore(device)) << c.rate;
    FindSound(sounds, "Bonus").Play(false);
    EXPECT_EQ(device.PlayingCount(), 1) << c.rate;
  }
}

}  // namespace
}  // namespace velbrix
