/*
 * Mixes 16-bit sample chunks on a set of channels over a music stream. Play claims the lowest free
 * channel. Mix lets the music source, or silence, fill the buffer, then adds each active channel
 * from where it last stopped. The channel is freed by Halt or by the end of a chunk played once.
 */
#include "platform/channel_mixer.h"

#include <algorithm>
#include <cstring>

namespace velbrix {

// At volume 64, a sample of 1000 adds 500, and -3 adds -1 because -192/128 cuts toward zero. Then
// 30000 plus 10000 clips to 32767. A volume of zero or less leaves `to` untouched.
void AddSamples(uint8_t* to, const uint8_t* from, size_t count, int32_t volume) {
  if (volume <= 0) return;
  for (size_t i = 0; i < count; ++i) {
    int16_t a = 0;
    int16_t b = 0;
    std::memcpy(&a, from + i * 2, 2);
    std::memcpy(&b, to + i * 2, 2);
    // The scaled sample is held in 16 bits before it is added, as SDL's mix holds it.
    const auto scaled = static_cast<int16_t>(a * volume / ChannelMixer::kFullVolume);
    const auto sum = static_cast<int16_t>(std::clamp(scaled + b, -32768, 32767));
    std::memcpy(to + i * 2, &sum, 2);
  }
}

void ChannelMixer::AddChannelsUpTo(int32_t count) {
  if (count > Channels()) channels_.resize(static_cast<size_t>(count));
}

int32_t ChannelMixer::Play(const Chunk* chunk, bool looped) {
  // Mix can only move forward through a chunk that holds at least one whole sample.
  if (chunk == nullptr || chunk->Bytes < 2) return -1;
  for (size_t i = 0; i < channels_.size(); ++i) {
    Channel& c = channels_[i];
    if (c.Active) continue;
    c.Playing = chunk;
    c.At = 0;
    c.Active = true;
    c.Looped = looped;
    return static_cast<int32_t>(i);
  }
  return -1;
}

void ChannelMixer::Halt(int32_t channel) {
  if (channel >= 0 && channel < Channels()) channels_[static_cast<size_t>(channel)].Active = false;
}

void ChannelMixer::HaltAll() {
  for (Channel& c : channels_)
    c.Active = false;
}

bool ChannelMixer::Playing(int32_t channel) const {
  return channel >= 0 && channel < Channels() && channels_[static_cast<size_t>(channel)].Active;
}

const ChannelMixer::Chunk* ChannelMixer::ChunkOn(int32_t channel) const {
  if (channel < 0 || channel >= Channels()) return nullptr;
  return channels_[static_cast<size_t>(channel)].Playing;
}

void ChannelMixer::SetMusic(MusicSource source, void* data) {
  music_ = source;
  musicData_ = data;
}

void ChannelMixer::Mix(uint8_t* stream, int bytes) {
  if (bytes <= 0) return;
  // Rounded down to whole samples: 5 bytes mix 4, though the music source is still handed all 5.
  const auto length = static_cast<size_t>(bytes) & ~size_t{1};
  if (music_ != nullptr) {
    music_(musicData_, stream, bytes);
  } else {
    std::memset(stream, 0, static_cast<size_t>(bytes));
  }
  for (Channel& c : channels_) {
    if (!c.Active) continue;
    const Chunk& chunk = *c.Playing;
    const size_t end = chunk.Bytes & ~size_t{1};
    size_t done = 0;
    while (done < length) {
      // A looped 6-byte chunk in a 16-byte stream takes 6, then 6, then 4, leaving At at 4 for the
      // next call. Played once, it takes 6, and the rest of the stream keeps only the music.
      const size_t take = std::min(length - done, end - c.At);
      AddSamples(stream + done, chunk.Samples + c.At, take / 2, chunk.Volume);
      done += take;
      c.At += take;
      if (c.At < end) break;
      // The end of the chunk: a loop goes round to its first sample in the same breath.
      c.At = 0;
      if (!c.Looped) {
        c.Active = false;
        break;
      }
    }
  }
}

}  // namespace velbrix
