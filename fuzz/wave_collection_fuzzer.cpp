// The sound collection reader: any bytes either load or are refused with the message of a
// damaged data file that names the file, leaving the collection empty. What loads can be used
// as the game uses it (found by name, made into buffers, played over and over and stopped),
// and it comes back the same after it has been written and read again.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/errors.h"
#include "fuzz_support.h"
#include "media/wave_collection.h"
#include "platform/headless/headless_platform.h"
#include "platform/headless/recording_sound.h"

namespace {

using velbrix::GameError;
using velbrix::TWaveCollection;
using velbrix::TWaveCollectionItem;
using velbrix::fuzz::Require;

constexpr const char* kFile = "Data/Res/Fuzz.dxw";

bool SameItem(const TWaveCollectionItem& a, const TWaveCollectionItem& b) {
  return a.Name == b.Name && a.Looped == b.Looped && a.MaxPlayingCount == b.MaxPlayingCount &&
         a.Wave.SampleRate == b.Wave.SampleRate && a.Wave.Channels == b.Wave.Channels &&
         a.Wave.BitsPerSample == b.Wave.BitsPerSample && a.Wave.Samples == b.Wave.Samples;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> bytes(data, data + size);
  TWaveCollection sounds;
  try {
    sounds.LoadFromBytes(bytes, kFile);
  } catch (const GameError& e) {
    const std::string message = e.what();
    Require(message == "Invalid stream format" ||
                message.rfind(std::string("Damaged file \"") + kFile + "\": ", 0) == 0,
            "a refusal that does not name the file: " + message);
    Require(sounds.Count() == 0, "a refused file left items behind");
    return 0;
  }

  velbrix::ManualClock clock;
  velbrix::RecordingSoundDevice device(clock);
  try {
    sounds.Restore(device);
  } catch (const GameError& e) {
    velbrix::fuzz::Broken(std::string("a loaded sound cannot be played: ") + e.what());
  }
  for (int32_t i = 0; i < sounds.Count(); ++i) {
    TWaveCollectionItem& item = sounds.Items(i);
    Require(sounds.Lookup(item.Name) != nullptr, "an item that cannot be found by its name");
    for (int k = 0; k < 3; ++k) {
      item.Play(false);
      clock.AdvanceMicros(1000);
    }
    Require(item.MaxPlayingCount == 0 || item.CopyCount() <= item.MaxPlayingCount,
            "more copies than the item allows");
    item.Stop();
  }
  Require(device.PlayingCount() == 0, "a sound plays on after every item was stopped");
  sounds.Finalize();

  TWaveCollection again;
  again.LoadFromBytes(sounds.SaveToBytes(), kFile);
  Require(again.Count() == sounds.Count(), "items lost on the way through the file");
  for (int32_t i = 0; i < sounds.Count(); ++i) {
    Require(SameItem(sounds.Items(i), again.Items(i)),
            "item " + std::to_string(i) + " changed on its way through the file");
  }
  return 0;
}
