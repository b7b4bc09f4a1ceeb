#pragma once

// Sound and music for tests and the headless runner: nothing is heard, everything is written
// down, and time comes from the platform's clock, so a test can tell what sounded when.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace velbrix {

// One play or stop of a sound buffer, as the recording device saw it.
struct SoundEvent {
  enum Kind { Play, PlayLooped, Stop };
  std::string Name;  // the sound item the buffer belongs to
  Kind What = Play;
  uint32_t Time = 0;  // clock milliseconds
  bool operator==(const SoundEvent&) const = default;
};

// A sound device that records every play and stop, in order. A buffer played once counts as
// playing until the length of its wave has passed on the clock (or it is stopped); a looped one
// until it is stopped. Only stops that silence a buffer that was playing are recorded, so the
// list reads as what a player would have heard. The clock must outlive the device and its
// buffers.
class RecordingSoundDevice : public SoundDevice {
 public:
  explicit RecordingSoundDevice(Clock& clock);
  ~RecordingSoundDevice() override;

  bool Initialized() const override;
  // Null while the device is down. Throws GameError for a wave the game cannot play (other
  // than 1 to 8 channels of 8, 16, 24 or 32-bit samples at 1000 to 192000 Hz).
  std::unique_ptr<SoundBuffer> CreateBuffer(const std::string& name, const WaveData& wave) override;

  // Simulates a machine without a sound device (or brings it back).
  void SetInitialized(bool initialized);

  const std::vector<SoundEvent>& Events() const;
  void ClearEvents();
  // How many buffers made by this device are playing now.
  int32_t PlayingCount() const;

  // The shared record; buffers keep it alive, so they stay safe if they outlive the device.
  struct Log;

 private:
  std::shared_ptr<Log> log_;
};

// A music library that plays nothing but behaves like one: it loads a readable file that starts
// like an XM module and takes the song length (the number of order entries) from its header;
// a song that plays reports an order that moves on one entry per OrderMilliseconds of clock
// time since SongPlay and comes back to 0 after the last. Loads, plays and frees are recorded.
class FakeMusicLibrary : public MusicLibrary {
 public:
  struct Event {
    enum Kind { Load, Play, Free };
    Kind What = Load;
    std::string Path;     // the file of the song
    SongHandle Song = 0;  // 0 for a load that failed
    bool operator==(const Event&) const = default;
  };

  explicit FakeMusicLibrary(Clock& clock);

  SongHandle SongLoadFromFile(const std::string& path) override;
  void SongPlay(SongHandle song) override;
  void SongFree(SongHandle song) override;
  int32_t SongGetOrder(SongHandle song) override;

  // Makes the song report order `order` until it is played again. Unknown handles are ignored.
  void SetOrder(SongHandle song, int32_t order);

  const std::vector<Event>& Events() const { return events_; }
  void ClearEvents() { events_.clear(); }
  // Songs loaded and not yet freed.
  int32_t LoadedCount() const { return static_cast<int32_t>(songs_.size()); }
  bool IsLoaded(SongHandle song) const { return songs_.count(song) != 0; }
  // The song that plays now, 0 for none (one song plays at a time).
  SongHandle PlayingSong() const { return playing_; }
  // The song length read from the file's header (0 for an unknown handle).
  int32_t SongLength(SongHandle song) const;

  uint32_t OrderMilliseconds = 4000;

 private:
  struct Song {
    std::string Path;
    int32_t Length = 1;
    uint32_t Started = 0;
    std::optional<int32_t> ForcedOrder;
  };

  Clock& clock_;
  std::map<SongHandle, Song> songs_;
  SongHandle next_ = 1;
  SongHandle playing_ = 0;
  std::vector<Event> events_;
};

}  // namespace velbrix
