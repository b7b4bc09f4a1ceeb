#include "platform/sdl/sdl_sound.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <vector>

#include "core/errors.h"
#include "platform/wave_format.h"

namespace velbrix {

namespace {

// One sound buffer: its own chunk of converted samples, played on whichever mixing channel is
// free. The channel is remembered, and the buffer counts as playing only while that channel
// still plays this buffer's chunk.
class SdlSoundBuffer : public SoundBuffer {
 public:
  SdlSoundBuffer(std::shared_ptr<const MixerStatus> status, std::vector<Uint8> samples)
      : status_(std::move(status)), samples_(std::move(samples)) {
    chunk_.allocated = 0;  // the samples belong to this buffer, not to the mixer
    chunk_.abuf = samples_.data();
    chunk_.alen = static_cast<Uint32>(samples_.size());
    chunk_.volume = MIX_MAX_VOLUME;
  }

  ~SdlSoundBuffer() override {
    // The mixer must be done with the samples before they go.
    if (status_->Open && OwnsChannel()) Mix_HaltChannel(channel_);
  }

  void Play(bool looped) override {
    if (!status_->Open || samples_.empty()) return;
    if (Playing()) {
      if (looped == looped_) return;  // already sounding: it just goes on
      Mix_HaltChannel(channel_);
    }
    looped_ = looped;
    channel_ = StartOnFreeChannel(looped);
  }

  void Stop() override {
    if (status_->Open && OwnsChannel()) Mix_HaltChannel(channel_);
    channel_ = -1;
  }

  // The mixer always starts a chunk at its beginning, so only a sounding buffer needs to start
  // over.
  void Rewind() override {
    if (!Playing()) return;
    Mix_HaltChannel(channel_);
    channel_ = StartOnFreeChannel(looped_);
  }

  bool Playing() const override {
    return status_->Open && OwnsChannel() && Mix_Playing(channel_) != 0;
  }

 private:
  bool OwnsChannel() const { return channel_ >= 0 && Mix_GetChunk(channel_) == &chunk_; }

  // Plays the chunk on a free channel, adding channels when all are busy. -1 when it cannot.
  int StartOnFreeChannel(bool looped) {
    int loops = looped ? -1 : 0;
    int channel = Mix_PlayChannel(-1, &chunk_, loops);
    if (channel >= 0) return channel;
    int count = Mix_AllocateChannels(-1);
    if (count >= SdlSoundDevice::kMaxMixingChannels) return -1;
    Mix_AllocateChannels(std::min(count + 16, SdlSoundDevice::kMaxMixingChannels));
    return Mix_PlayChannel(-1, &chunk_, loops);
  }

  std::shared_ptr<const MixerStatus> status_;
  std::vector<Uint8> samples_;
  Mix_Chunk chunk_{};
  int channel_ = -1;
  bool looped_ = false;
};

// Converts a wave to the device's format. The wave has been checked. 24-bit samples, which the
// converter does not know, are widened to 32 bits first.
std::vector<Uint8> ConvertWave(const std::string& name, const WaveData& wave,
                               const MixerStatus& status) {
  size_t sampleBytes = static_cast<size_t>(wave.BitsPerSample / 8);
  size_t frameBytes = static_cast<size_t>(wave.Channels) * sampleBytes;
  size_t length = wave.Samples.size() / frameBytes * frameBytes;  // whole frames only
  if (length == 0) return {};

  std::vector<Uint8> source;
  SDL_AudioFormat from = AUDIO_S16LSB;
  switch (wave.BitsPerSample) {
    case 8:
      from = AUDIO_U8;
      source.assign(wave.Samples.begin(), wave.Samples.begin() + length);
      break;
    case 16:
      from = AUDIO_S16LSB;
      source.assign(wave.Samples.begin(), wave.Samples.begin() + length);
      break;
    case 24:
      from = AUDIO_S32LSB;
      source.reserve(length / 3 * 4);
      for (size_t i = 0; i < length; i += 3) {
        source.push_back(0);
        source.insert(source.end(), wave.Samples.begin() + i, wave.Samples.begin() + i + 3);
      }
      break;
    default:
      from = AUDIO_S32LSB;
      source.assign(wave.Samples.begin(), wave.Samples.begin() + length);
      break;
  }

  SDL_AudioCVT cvt;
  int built =
      SDL_BuildAudioCVT(&cvt, from, static_cast<Uint8>(wave.Channels), wave.SampleRate,
                        status.Format, static_cast<Uint8>(status.Channels), status.Frequency);
  if (built < 0) {
    throw GameError("Cannot convert wave '" + name + "'. " + SDL_GetError());
  }
  if (built == 0) return source;

  size_t sourceLength = source.size();
  source.resize(sourceLength * static_cast<size_t>(cvt.len_mult));
  cvt.buf = source.data();
  cvt.len = static_cast<int>(sourceLength);
  if (SDL_ConvertAudio(&cvt) != 0) {
    throw GameError("Cannot convert wave '" + name + "'. " + SDL_GetError());
  }
  source.resize(static_cast<size_t>(cvt.len_cvt));
  source.shrink_to_fit();
  return source;
}

}  // namespace

SdlSoundDevice::SdlSoundDevice() : status_(std::make_shared<MixerStatus>()) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
  subsystem_ = true;
  // The device is asked for exactly this format; SDL converts if the hardware wants another.
  if (Mix_OpenAudioDevice(kFrequency, AUDIO_S16SYS, kChannels, 1024, nullptr, 0) != 0) return;
  int frequency = 0;
  Uint16 format = 0;
  int channels = 0;
  if (Mix_QuerySpec(&frequency, &format, &channels) == 0) {
    Mix_CloseAudio();
    return;
  }
  Mix_AllocateChannels(kFirstMixingChannels);
  status_->Frequency = frequency;
  status_->Format = format;
  status_->Channels = channels;
  status_->Open = true;
}

SdlSoundDevice::~SdlSoundDevice() {
  if (status_->Open) {
    status_->Open = false;
    // A music player still hooked in would otherwise be called again by a mixer opened later.
    Mix_HookMusic(nullptr, nullptr);
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
  }
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::unique_ptr<SoundBuffer> SdlSoundDevice::CreateBuffer(const std::string& name,
                                                          const WaveData& wave) {
  if (!status_->Open) return nullptr;
  CheckPlayableWave(name, wave);
  return std::make_unique<SdlSoundBuffer>(status_, ConvertWave(name, wave, *status_));
}

int32_t SdlSoundDevice::MixingChannels() const {
  return status_->Open ? Mix_AllocateChannels(-1) : 0;
}

}  // namespace velbrix
