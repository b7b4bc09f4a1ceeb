/*
 * Records what the game asks of sound and music instead of playing it. The buffers and the device
 * share one log through a shared pointer, so a buffer can outlive its device. Each buffer joins
 * the log's live list when made and leaves it when destroyed, and PlayingCount counts from that
 * list. The fake music library reads only an XM header's song length and derives the playing order
 * from the clock.
 */
#include "platform/headless/recording_sound.h"

#include <vector>

#include "core/errors.h"
#include "core/regular_file.h"
#include "platform/wave_format.h"

namespace velbrix {

// Declared early because the log's live list points at buffers.
class RecordingSoundBuffer;

struct RecordingSoundDevice::Log {
  explicit Log(Clock& c) : clock(c) {}
  Clock& clock;
  bool initialized = true;
  std::vector<SoundEvent> events;
  std::vector<RecordingSoundBuffer*> buffers;  // the live ones
};

class RecordingSoundBuffer : public SoundBuffer {
 public:
  RecordingSoundBuffer(std::shared_ptr<RecordingSoundDevice::Log> log, std::string name,
                       uint32_t duration)
      : log_(std::move(log)), name_(std::move(name)), duration_(duration) {
    log_->buffers.push_back(this);
  }
  ~RecordingSoundBuffer() override { std::erase(log_->buffers, this); }

  void Play(bool looped) override {
    uint32_t now = log_->clock.Milliseconds();
    log_->events.push_back({name_, looped ? SoundEvent::PlayLooped : SoundEvent::Play, now});
    // Playing again while still sounding logs the call but keeps the start time, so the end does
    // not move. After the sound has ended, a new start time is taken.
    if (!Playing()) started_ = now;
    playing_ = true;
    looped_ = looped;
  }

  void Stop() override {
    if (Playing()) {
      log_->events.push_back({name_, SoundEvent::Stop, log_->clock.Milliseconds()});
    }
    playing_ = false;
  }

  // Restarts the timing without adding a log entry.
  void Rewind() override { started_ = log_->clock.Milliseconds(); }

  bool Playing() const override {
    if (!playing_ || duration_ == 0) return false;  // an empty wave never sounds
    if (looped_) return true;
    // A 250 ms wave started at 1000 ms sounds through 1249 and stops at 1250. The unsigned
    // subtraction stays right when the millisecond count wraps.
    return log_->clock.Milliseconds() - started_ < duration_;
  }

 private:
  std::shared_ptr<RecordingSoundDevice::Log> log_;
  std::string name_;
  uint32_t duration_;
  uint32_t started_ = 0;
  bool playing_ = false;
  bool looped_ = false;
};

RecordingSoundDevice::RecordingSoundDevice(Clock& clock) : log_(std::make_shared<Log>(clock)) {}

RecordingSoundDevice::~RecordingSoundDevice() = default;

bool RecordingSoundDevice::Initialized() const {
  return log_->initialized;
}

std::unique_ptr<SoundBuffer> RecordingSoundDevice::CreateBuffer(const std::string& name,
                                                                const WaveData& wave) {
  // Null while SetInitialized(false) is in force.
  if (!log_->initialized) return nullptr;
  CheckPlayableWave(name, wave);
  return std::make_unique<RecordingSoundBuffer>(
      log_, name, static_cast<uint32_t>(WaveLengthMs(wave, WaveFrames::Whole, WaveRounding::Up)));
}

void RecordingSoundDevice::SetInitialized(bool initialized) {
  log_->initialized = initialized;
}

const std::vector<SoundEvent>& RecordingSoundDevice::Events() const {
  return log_->events;
}

void RecordingSoundDevice::ClearEvents() {
  log_->events.clear();
}

int32_t RecordingSoundDevice::PlayingCount() const {
  int32_t count = 0;
  for (const RecordingSoundBuffer* b : log_->buffers) {
    if (b->Playing()) ++count;
  }
  return count;
}

// ---------------------------------------------------------------------------------------------

namespace {

// Reads the song length of an XM module: the header starts with "Extended Module: " and keeps
// the number of order entries as a 16-bit little-endian number at byte 64. 0 when the file
// cannot be read or is no XM module.
int32_t ReadXmSongLength(const std::string& path) {
  static constexpr char kSignature[] = "Extended Module: ";
  RegularFile file(path);
  if (!file.IsOpen() || file.Size() > kMaxSongFileSize) return 0;
  std::vector<uint8_t> header;
  if (!file.Read(66, header) || header.size() < 66) return 0;
  // Compares the 17 signature characters and leaves out the terminating zero.
  for (size_t i = 0; i + 1 < sizeof(kSignature); ++i) {
    if (header[i] != static_cast<unsigned char>(kSignature[i])) return 0;
  }
  // Bytes 0x10 and 0x00 give 16 orders. A count outside 1 to 256 counts as no module.
  int32_t length = header[64] | (header[65] << 8);
  if (length < 1 || length > 256) return 0;
  return length;
}

}  // namespace

FakeMusicLibrary::FakeMusicLibrary(Clock& clock) : clock_(clock) {}

MusicLibrary::SongHandle FakeMusicLibrary::SongLoadFromFile(const std::string& path) {
  int32_t length = ReadXmSongLength(path);
  // A failed load is still logged, with handle 0, and returns 0. Loaded songs never get that
  // handle.
  if (length == 0) {
    events_.push_back({Event::Load, path, 0});
    return 0;
  }
  // Skips 0 and any handle still in use.
  while (next_ == 0 || songs_.count(next_) != 0)
    ++next_;
  SongHandle handle = next_++;
  songs_[handle] = Song{path, length, 0, std::nullopt};
  events_.push_back({Event::Load, path, handle});
  return handle;
}

void FakeMusicLibrary::SongPlay(SongHandle song) {
  auto it = songs_.find(song);
  if (it == songs_.end()) return;
  it->second.Started = clock_.Milliseconds();
  // Starting the song again drops an order set by SetOrder.
  it->second.ForcedOrder.reset();
  playing_ = song;
  events_.push_back({Event::Play, it->second.Path, song});
}

void FakeMusicLibrary::SongFree(SongHandle song) {
  auto it = songs_.find(song);
  if (it == songs_.end()) return;
  events_.push_back({Event::Free, it->second.Path, song});
  songs_.erase(it);
  if (playing_ == song) playing_ = 0;
}

int32_t FakeMusicLibrary::SongGetOrder(SongHandle song) {
  auto it = songs_.find(song);
  if (it == songs_.end()) return 0;
  const Song& s = it->second;
  // A forced order is returned even when this song is not the one playing.
  if (s.ForcedOrder) return *s.ForcedOrder;
  if (playing_ != song || OrderMilliseconds == 0) return 0;
  uint32_t elapsed = clock_.Milliseconds() - s.Started;
  // With OrderMilliseconds at 2000, 9000 ms since SongPlay and a length of 3, the order is 4 % 3 =
  // 1, so the song runs through its orders and starts over.
  return static_cast<int32_t>((elapsed / OrderMilliseconds) % static_cast<uint32_t>(s.Length));
}

void FakeMusicLibrary::SetOrder(SongHandle song, int32_t order) {
  auto it = songs_.find(song);
  if (it != songs_.end()) it->second.ForcedOrder = order;
}

int32_t FakeMusicLibrary::SongLength(SongHandle song) const {
  auto it = songs_.find(song);
  return it == songs_.end() ? 0 : it->second.Length;
}

}  // namespace velbrix
