#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "media/named_collection.h"
#include "platform/platform.h"

namespace velbrix {

// One sound effect of the sound collection. Once the sound device is up it owns a primary buffer
// and a list of copies, so that a sound that is not looped can sound several times at once.
class TWaveCollectionItem {
 public:
  // Stored fields, in file order.
  std::string Name;
  bool Looped = false;          // repeats until stopped
  int32_t MaxPlayingCount = 0;  // copies that may sound at once; 0 = no limit
  WaveData Wave;

  // A looped sound restarts its primary buffer looped. Otherwise the first copy that is not
  // playing is used; when all are busy a new copy is made while MaxPlayingCount allows it,
  // else the oldest copy is taken (and moved to the end of the list). The copy is stopped,
  // rewound and played once. With `wait` true, returns once it has stopped (or after its
  // length and a second more). Does nothing before the device is ready.
  void Play(bool wait);
  // Stops the primary buffer and every copy.
  void Stop();

  // The sound device came up: makes the primary buffer.
  void Restore(SoundDevice& device);
  // The sound device went down: drops the primary buffer and the copies.
  void Finalize();
  int32_t CopyCount() const { return static_cast<int32_t>(copies_.size()); }

 private:
  SoundDevice* device_ = nullptr;
  std::unique_ptr<SoundBuffer> primary_;
  std::vector<std::unique_ptr<SoundBuffer>> copies_;
};

// The sound collection: the sound effects of one collection file, found by name. Items keep
// their place in memory until the collection is emptied, so a reference to one stays good. Items
// get their buffers at once when the sound device is up.
class TWaveCollection : public NamedCollection<TWaveCollection, TWaveCollectionItem> {
 public:
  // The class of the root object in sound collection files.
  static constexpr const char* kClassName = "TWaveCollectionComponent";
  static constexpr const char* kResourceName = "TWAVECOLLECTIONCOMPONENT";
  static constexpr const char* kFileKind = "a sound collection";

  std::vector<uint8_t> SaveToBytes() const;
  void LoadFromBytes(std::span<const uint8_t> bytes, const std::string& fileName);

  // The sound device came up: every item makes its primary buffer (items added later too).
  void Restore(SoundDevice& device);
  // The sound device went down: every item drops its buffers.
  void Finalize();

 private:
  friend NamedCollection;
  void OnAdd(TWaveCollectionItem& item) {
    if (device_) item.Restore(*device_);
  }

  SoundDevice* device_ = nullptr;
};

// The item called `name`, letter case ignored. Throws GameError("Wave '<name>' not found").
TWaveCollectionItem& FindSound(TWaveCollection& collection, std::string_view name);

}  // namespace velbrix
