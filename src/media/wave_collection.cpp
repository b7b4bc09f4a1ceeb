/*
 * Loads, saves and plays the sound collection. ReadItem reads one item's properties and decodes
 * its embedded WAVE bytes; LoadFromBytes hands it to ReadCollectionItems and installs the result.
 * SaveToBytes encodes each item's wave and writes the same four properties back. The collection
 * and its items share the sound device's lifetime: Restore gives each item a primary buffer and
 * remembers the device, and Finalize drops every buffer. Play makes copies lazily and does nothing
 * until Restore has run.
 */
#include "media/wave_collection.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <thread>
#include <utility>

#include "core/errors.h"
#include "media/wave_file.h"
#include "platform/wave_format.h"

namespace velbrix {

namespace {

// Unknown properties are skipped by their value type, so files with extra fields still load.
// `number` only names the item in error text.
TWaveCollectionItem ReadItem(ComponentReader& reader, size_t number) {
  TWaveCollectionItem item;
  while (!reader.EndOfList()) {
    const std::string field = reader.ReadPropertyName();
    const StreamValue tag = reader.ReadValueType();
    if (SameName(field, "Name")) {
      item.Name = reader.ReadText(tag, field);
    } else if (SameName(field, "Looped")) {
      item.Looped = reader.ReadBoolean(tag, field);
    } else if (SameName(field, "MaxPlayingCount")) {
      const int64_t count = reader.ReadInteger(tag, field);
      // The value is read as 64 bits and checked before narrowing, so negative or oversized counts
      // are reported rather than wrapped.
      if (count < 0 || count > std::numeric_limits<int32_t>::max()) {
        reader.Fail("MaxPlayingCount is out of range");
      }
      item.MaxPlayingCount = static_cast<int32_t>(count);
    } else if (SameName(field, "Wave")) {
      const auto bytes = reader.ReadBinary(tag, field);
      std::string error;
      // The decoded samples go straight into item.Wave. A failing wave is reported with the item's
      // number and, if Name came earlier in the stream, its name.
      if (!DecodeWave(bytes, item.Wave, error)) {
        reader.Fail("the wave of item " + std::to_string(number) + " (\"" + item.Name +
                    "\") is not a PCM RIFF WAVE: " + error);
      }
    } else {
      reader.SkipValue(tag);
    }
  }
  return item;
}

}  // namespace

// ---------------------------------------------------------------------------------------------

void TWaveCollectionItem::Play(bool wait) {
  // A missing primary buffer means Restore has not run, or the device could not make the buffer.
  if (!primary_ || !device_) return;
  if (Looped) {
    primary_->Stop();
    primary_->Rewind();
    primary_->Play(true);
    return;
  }
  SoundBuffer* chosen = nullptr;
  for (const auto& copy : copies_) {
    if (!copy->Playing()) {
      chosen = copy.get();
      break;
    }
  }
  if (!chosen) {
    // A limit of 0 means no limit. For example, with a limit of 3 and three busy copies, the first
    // copy is rotated to the back and restarted; with only two copies, a third is made instead.
    if (MaxPlayingCount <= 0 || CopyCount() < MaxPlayingCount) {
      auto copy = device_->CreateBuffer(Name, Wave);
      if (!copy) return;  // the device went down under us
      copies_.push_back(std::move(copy));
    } else {
      std::rotate(copies_.begin(), copies_.begin() + 1, copies_.end());
    }
    // Either branch leaves the copy to use at the back: the new one, or the one just rotated
    // there.
    chosen = copies_.back().get();
  }
  chosen->Stop();
  chosen->Rewind();
  chosen->Play(false);
  if (wait) {
    // Polls until the copy has stopped, but never longer than the sound and a second more.
    const auto deadline =
        std::chrono::steady_clock::now() +
        std::chrono::milliseconds(WaveLengthMs(Wave, WaveFrames::All, WaveRounding::Down) + 1000);
    // Sleeping 10 ms between checks bounds the busy wait. A 500 ms wave gives up after 1500 ms,
    // even if the copy still reports playing.
    while (chosen->Playing() && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
}

void TWaveCollectionItem::Stop() {
  if (primary_) primary_->Stop();
  for (const auto& copy : copies_)
    copy->Stop();
}

void TWaveCollectionItem::Restore(SoundDevice& device) {
  // Finalize runs first, so no buffer or copy made for an earlier device survives onto the new
  // one.
  Finalize();
  device_ = &device;
  primary_ = device.CreateBuffer(Name, Wave);
}

void TWaveCollectionItem::Finalize() {
  copies_.clear();
  primary_.reset();
  device_ = nullptr;
}

// ---------------------------------------------------------------------------------------------

void TWaveCollection::LoadFromBytes(std::span<const uint8_t> bytes, const std::string& fileName) {
  Clear();
  std::vector<TWaveCollectionItem> loaded =
      ReadCollectionItems<TWaveCollectionItem>(bytes, fileName, kClassName, ReadItem);
  Replace(loaded);
}

std::vector<uint8_t> TWaveCollection::SaveToBytes() const {
  return SaveItems([](ComponentWriter& writer, const TWaveCollectionItem& item) {
    std::vector<uint8_t> wave;
    std::string error;
    // The wave is encoded before any property is written, so an item that cannot be encoded throws
    // before leaving a partial record.
    if (!EncodeWave(item.Wave, wave, error)) {
      throw GameError("Cannot save the wave of \"" + item.Name + "\": " + error);
    }
    writer.WriteString("Name", item.Name);
    writer.WriteBoolean("Looped", item.Looped);
    writer.WriteInteger("MaxPlayingCount", item.MaxPlayingCount);
    writer.WriteBinary("Wave", wave);
  });
}

void TWaveCollection::Restore(SoundDevice& device) {
  // The device is kept so that OnAdd can give items added later their buffers at once.
  device_ = &device;
  for (auto& item : items_)
    item->Restore(device);
}

void TWaveCollection::Finalize() {
  for (auto& item : items_)
    item->Finalize();
  device_ = nullptr;
}

TWaveCollectionItem& FindSound(TWaveCollection& collection, std::string_view name) {
  TWaveCollectionItem* item = collection.Lookup(name);
  if (!item) throw GameError("Wave '" + std::string(name) + "' not found");
  return *item;
}

}  // namespace velbrix
