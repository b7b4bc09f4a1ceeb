#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace velbrix {

// The sound card's mix: the music and the sound effects' channels added into one stream of
// 16-bit samples. The music, when there is a source for it, writes the stream first; every
// channel that plays is then added on top at its chunk's volume, clipped to 16 bits at each
// addition, the way SDL adds audio. A chunk plays from its beginning, once or round and round
// without a gap, and its channel is free again when it ends or is halted.
//
// Not thread-safe: the owner keeps the game's calls and the audio thread's Mix apart (the SDL
// sound device does it with the audio device's lock). A chunk's samples must stay while a
// channel plays it.
class ChannelMixer {
 public:
  static constexpr int32_t kFullVolume = 128;

  struct Chunk {
    const uint8_t* Samples = nullptr;  // 16-bit samples in the machine's byte order
    size_t Bytes = 0;                  // whole frames
    int32_t Volume = kFullVolume;      // 0 (silent) to kFullVolume, read as it is mixed
  };

  // Writes `bytes` bytes of 16-bit samples into `stream`, for the whole of it.
  using MusicSource = void (*)(void* data, uint8_t* stream, int bytes);

  explicit ChannelMixer(int32_t channels) : channels_(static_cast<size_t>(channels)) {}

  int32_t Channels() const { return static_cast<int32_t>(channels_.size()); }
  // Grows to `count` channels; the ones there go on as they were. Never shrinks.
  void AddChannelsUpTo(int32_t count);

  // Starts the chunk from its beginning on the first free channel: the channel's number, or -1
  // when every channel plays (or the chunk is empty).
  int32_t Play(const Chunk* chunk, bool looped);
  // Silences the channel; an unknown channel is ignored.
  void Halt(int32_t channel);
  void HaltAll();
  bool Playing(int32_t channel) const;
  // The chunk the channel plays or played last, null for none.
  const Chunk* ChunkOn(int32_t channel) const;

  // Null for none: the music is then silence.
  void SetMusic(MusicSource source, void* data);

  // Fills `stream` with `bytes` bytes of the mix (a whole number of samples).
  void Mix(uint8_t* stream, int bytes);

 private:
  struct Channel {
    const Chunk* Playing = nullptr;  // the chunk, kept when it ends
    size_t At = 0;                   // the next byte of it to mix
    bool Active = false;
    bool Looped = false;
  };

  std::vector<Channel> channels_;
  MusicSource music_ = nullptr;
  void* musicData_ = nullptr;
};

// Adds `count` samples of `from` at `volume` (0 to ChannelMixer::kFullVolume) onto `to`, each
// sample scaled with a division that cuts toward zero and the sum clipped to 16 bits.
void AddSamples(uint8_t* to, const uint8_t* from, size_t count, int32_t volume);

}  // namespace velbrix
