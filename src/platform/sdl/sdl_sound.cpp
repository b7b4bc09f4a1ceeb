#include "platform/sdl/sdl_sound.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/errors.h"
#include "platform/wave_format.h"

namespace velbrix {

namespace {

// One sound buffer: its own chunk of converted samples, played on whichever mixing channel is
// free. The channel is remembered, and the buffer counts as playing only while that channel
// still plays this buffer's chunk. A wave played once and the same wave looped differ only in
// their first and last few converted samples, so the buffer keeps both versions of just those
// and puts in the right ones whenever it changes between playing once and looping.
class SdlSoundBuffer : public SoundBuffer {
 public:
  SdlSoundBuffer(std::shared_ptr<const MixerStatus> status, std::vector<Uint8> once,
                 const std::vector<Uint8>& looped)
      : status_(std::move(status)), samples_(std::move(once)) {
    KeepEdges(looped);
    chunk_.Samples = samples_.data();
    chunk_.Bytes = samples_.size();
  }

  ~SdlSoundBuffer() override {
    // The mix must be done with the samples before they go.
    if (!status_->Open) return;
    MixerLock lock(*status_);
    if (OwnsChannel()) status_->Mix->Halt(channel_);
  }

  void Play(bool looped) override {
    if (!status_->Open || samples_.empty()) return;
    MixerLock lock(*status_);
    if (SoundsNow()) {
      if (looped == looped_) return;  // already sounding: it just goes on
      status_->Mix->Halt(channel_);
    }
    UseEdges(looped);
    looped_ = looped;
    channel_ = StartOnFreeChannel(looped);
  }

  void Stop() override {
    if (status_->Open) {
      MixerLock lock(*status_);
      if (OwnsChannel()) status_->Mix->Halt(channel_);
    }
    channel_ = -1;
  }

  // A chunk always starts at its beginning, so only a sounding buffer needs to start over.
  void Rewind() override {
    if (!status_->Open) return;
    MixerLock lock(*status_);
    if (!SoundsNow()) return;
    status_->Mix->Halt(channel_);
    channel_ = StartOnFreeChannel(looped_);
  }

  bool Playing() const override {
    if (!status_->Open) return false;
    MixerLock lock(*status_);
    return SoundsNow();
  }

 private:
  // The stretches at either end where the looped samples differ from the ones played once.
  struct Edge {
    size_t At = 0;
    std::vector<Uint8> Once;
    std::vector<Uint8> Looped;
  };

  void KeepEdges(const std::vector<Uint8>& looped) {
    if (looped.size() != samples_.size()) return;
    const size_t half = samples_.size() / 2;
    size_t head = 0;
    for (size_t i = 0; i < half; ++i) {
      if (samples_[i] != looped[i]) head = i + 1;
    }
    size_t tail = samples_.size();
    for (size_t i = samples_.size(); i > half; --i) {
      if (samples_[i - 1] != looped[i - 1]) tail = i - 1;
    }
    auto keep = [&](size_t from, size_t to) {
      if (from >= to) return;
      Edge e;
      e.At = from;
      e.Once.assign(samples_.begin() + from, samples_.begin() + to);
      e.Looped.assign(looped.begin() + from, looped.begin() + to);
      edges_.push_back(std::move(e));
    };
    keep(0, head);
    keep(tail, samples_.size());
  }

  // Only while no channel plays the chunk.
  void UseEdges(bool looped) {
    if (looped == edgesLooped_) return;
    for (const Edge& e : edges_) {
      const std::vector<Uint8>& from = looped ? e.Looped : e.Once;
      std::copy(from.begin(), from.end(), samples_.begin() + e.At);
    }
    edgesLooped_ = looped;
  }

  // These three with the mixer's lock held.
  bool OwnsChannel() const { return channel_ >= 0 && status_->Mix->ChunkOn(channel_) == &chunk_; }
  bool SoundsNow() const { return OwnsChannel() && status_->Mix->Playing(channel_); }

  // Plays the chunk on a free channel, adding channels when all are busy. -1 when it cannot.
  int StartOnFreeChannel(bool looped) {
    ChannelMixer& mix = *status_->Mix;
    chunk_.Volume = std::clamp(status_->EffectsVolume, 0, ChannelMixer::kFullVolume);
    int channel = mix.Play(&chunk_, looped);
    if (channel >= 0) return channel;
    int count = mix.Channels();
    if (count >= SdlSoundDevice::kMaxMixingChannels) return -1;
    mix.AddChannelsUpTo(std::min(count + 16, SdlSoundDevice::kMaxMixingChannels));
    return mix.Play(&chunk_, looped);
  }

  std::shared_ptr<const MixerStatus> status_;
  std::vector<Uint8> samples_;
  std::vector<Edge> edges_;
  bool edgesLooped_ = false;
  ChannelMixer::Chunk chunk_;
  int channel_ = -1;
  bool looped_ = false;
};

// SDL's audio thread asks for the next stretch of sound (the device's lock is held).
void SDLCALL MixIntoStream(void* mix, Uint8* stream, int bytes) {
  static_cast<ChannelMixer*>(mix)->Mix(stream, bytes);
}

// The wave's samples as numbers from -1 to 1, frame after frame. The wave has been checked.
std::vector<float> DecodeSamples(const WaveData& wave) {
  const size_t sampleBytes = static_cast<size_t>(wave.BitsPerSample / 8);
  const size_t frameBytes = static_cast<size_t>(wave.Channels) * sampleBytes;
  const size_t length = wave.Samples.size() / frameBytes * frameBytes;  // whole frames only
  std::vector<float> out;
  out.reserve(length / sampleBytes);
  const uint8_t* s = wave.Samples.data();
  for (size_t i = 0; i < length; i += sampleBytes) {
    int64_t value = 0;
    switch (sampleBytes) {
      case 1:
        value = static_cast<int64_t>(s[i]) - 128;
        break;
      case 2:
        value = static_cast<int16_t>(s[i] | (s[i + 1] << 8));
        break;
      case 3:
        value = static_cast<int32_t>(static_cast<uint32_t>(s[i]) << 8 |
                                     static_cast<uint32_t>(s[i + 1]) << 16 |
                                     static_cast<uint32_t>(s[i + 2]) << 24) >>
                8;
        break;
      default:
        value = static_cast<int32_t>(
            static_cast<uint32_t>(s[i]) | static_cast<uint32_t>(s[i + 1]) << 8 |
            static_cast<uint32_t>(s[i + 2]) << 16 | static_cast<uint32_t>(s[i + 3]) << 24);
        break;
    }
    out.push_back(static_cast<float>(static_cast<double>(value) /
                                     static_cast<double>(int64_t{1} << (8 * sampleBytes - 1))));
  }
  return out;
}

// Spreads or folds the frames onto the mixer's channels: a mono wave sounds on the front pair,
// a wave with more channels than the mixer is folded down, channel k onto k modulo the mixer's
// count.
std::vector<float> MapChannels(const std::vector<float>& in, int from, int to) {
  if (from == to) return in;
  const size_t frames = in.size() / static_cast<size_t>(from);
  std::vector<float> out(frames * static_cast<size_t>(to), 0.0f);
  for (size_t f = 0; f < frames; ++f) {
    const float* src = &in[f * static_cast<size_t>(from)];
    float* dst = &out[f * static_cast<size_t>(to)];
    if (from == 1) {
      for (int c = 0; c < std::min(to, 2); ++c)
        dst[c] = src[0];
    } else if (from < to) {
      for (int c = 0; c < from; ++c)
        dst[c] = src[c];
    } else {
      const int folded = (from + to - 1) / to;
      for (int c = 0; c < from; ++c)
        dst[c % to] += src[c] / static_cast<float>(folded);
    }
  }
  return out;
}

// Cubic (Catmull-Rom) resampling of every channel to `frames` frames over the same stretch of
// time, written into `out` for the frames from `first` up to `last`. Samples before the start
// and after the end are silence for a wave played once; for a looped wave they are the other end
// of the loop, so the join is smoothed like any other pair of samples and the loop keeps its
// exact length. Only the frames near either end reach past the samples, so a wave played once
// and the same wave looped differ only there.
void ResampleFrames(const std::vector<float>& in, size_t ch, size_t frames, bool looped,
                    size_t first, size_t last, std::vector<float>& out) {
  const int64_t count = static_cast<int64_t>(in.size() / ch);
  const double step = static_cast<double>(count) / static_cast<double>(frames);
  auto at = [&](int64_t i, size_t c) -> double {
    if (looped) {
      i %= count;
      if (i < 0) i += count;
    } else if (i < 0 || i >= count) {
      return 0.0;
    }
    return in[static_cast<size_t>(i) * ch + c];
  };
  auto interpolate = [](double x0, double x1, double x2, double x3, double t) {
    const double a = -0.5 * x0 + 1.5 * x1 - 1.5 * x2 + 0.5 * x3;
    const double b = x0 - 2.5 * x1 + 2.0 * x2 - 0.5 * x3;
    const double d = -0.5 * x0 + 0.5 * x2;
    return static_cast<float>(((a * t + b) * t + d) * t + x1);
  };
  for (size_t j = first; j < last; ++j) {
    const double p = static_cast<double>(j) * step;
    const int64_t i = static_cast<int64_t>(p);
    const double t = p - static_cast<double>(i);
    if (i >= 1 && i + 2 < count) {
      // All four samples lie inside the wave: read them directly.
      const float* x = &in[static_cast<size_t>(i - 1) * ch];
      for (size_t c = 0; c < ch; ++c)
        out[j * ch + c] = interpolate(x[c], x[ch + c], x[2 * ch + c], x[3 * ch + c], t);
    } else {
      for (size_t c = 0; c < ch; ++c)
        out[j * ch + c] = interpolate(at(i - 1, c), at(i, c), at(i + 1, c), at(i + 2, c), t);
    }
  }
}

// The frames that reach before the wave's first sample or past its last one: those from 0 up
// to `head` and from `tail` on. The rest read only samples inside the wave.
void EdgeFrames(int64_t count, size_t frames, size_t& head, size_t& tail) {
  const double step = static_cast<double>(count) / static_cast<double>(frames);
  auto inside = [&](size_t j) {
    const int64_t i = static_cast<int64_t>(static_cast<double>(j) * step);
    return i >= 1 && i + 2 < count;
  };
  head = 0;
  while (head < frames && !inside(head))
    ++head;
  tail = frames;
  while (tail > head && !inside(tail - 1))
    --tail;
}

// The wave's samples on the mixer's channels, as numbers from -1 to 1, ready to resample.
struct MixerSamples {
  std::vector<float> Mapped;
  size_t Frames = 0;  // at the mixer's rate
};

bool PrepareSamples(const WaveData& wave, const MixerStatus& mixer, MixerSamples& prepared) {
  const std::vector<float> decoded = DecodeSamples(wave);
  if (decoded.empty() || mixer.Channels <= 0 || mixer.Frequency <= 0) return false;
  prepared.Mapped = MapChannels(decoded, wave.Channels, mixer.Channels);
  const size_t sourceFrames = decoded.size() / static_cast<size_t>(wave.Channels);
  prepared.Frames = std::max<size_t>(
      1, static_cast<size_t>(std::llround(static_cast<double>(sourceFrames) * mixer.Frequency /
                                          static_cast<double>(wave.SampleRate))));
  return true;
}

std::vector<float> Resample(const MixerSamples& prepared, int channels, bool looped) {
  const size_t ch = static_cast<size_t>(channels);
  if (prepared.Mapped.size() / ch == prepared.Frames) return prepared.Mapped;
  std::vector<float> out(prepared.Frames * ch);
  ResampleFrames(prepared.Mapped, ch, prepared.Frames, looped, 0, prepared.Frames, out);
  return out;
}

// Rounds to the nearest whole number, halves away from zero, as std::lround does: a half added
// away from zero, then cut toward zero. `x` is a float times a power of two, so adding the half
// is exact.
inline int32_t RoundHalfAway(double x) {
  return static_cast<int32_t>(x < 0 ? x - 0.5 : x + 0.5);
}

// Samples from -1 to 1 as 16-bit ones, clipped.
void ToS16(const float* samples, size_t count, uint8_t* out) {
  for (size_t i = 0; i < count; ++i) {
    const auto v = static_cast<int16_t>(
        RoundHalfAway(std::clamp(static_cast<double>(samples[i]) * 32768.0, -32768.0, 32767.0)));
    std::memcpy(out + i * sizeof(int16_t), &v, sizeof v);
  }
}

// Resampled samples in the mixer's format.
std::vector<uint8_t> ToMixerFormat(const std::string& name, const std::vector<float>& samples,
                                   const MixerStatus& mixer) {
  if (mixer.Format == AUDIO_S16SYS) {
    std::vector<uint8_t> out(samples.size() * sizeof(int16_t));
    ToS16(samples.data(), samples.size(), out.data());
    return out;
  }

  // Any other sample format: SDL changes the format alone, at the same rate and channels.
  SDL_AudioCVT cvt;
  const int built =
      SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, static_cast<Uint8>(mixer.Channels), mixer.Frequency,
                        mixer.Format, static_cast<Uint8>(mixer.Channels), mixer.Frequency);
  if (built < 0) throw GameError("Cannot convert wave '" + name + "'. " + SDL_GetError());
  const size_t bytes = samples.size() * sizeof(float);
  std::vector<uint8_t> out(bytes * static_cast<size_t>(std::max(cvt.len_mult, 1)));
  std::memcpy(out.data(), samples.data(), bytes);
  if (built == 0) {
    out.resize(bytes);
    return out;
  }
  cvt.buf = out.data();
  cvt.len = static_cast<int>(bytes);
  if (SDL_ConvertAudio(&cvt) != 0) {
    throw GameError("Cannot convert wave '" + name + "'. " + SDL_GetError());
  }
  out.resize(static_cast<size_t>(cvt.len_cvt));
  out.shrink_to_fit();
  return out;
}

}  // namespace

std::vector<uint8_t> ConvertWaveForMixer(const std::string& name, const WaveData& wave,
                                         const MixerStatus& mixer, bool looped) {
  MixerSamples prepared;
  if (!PrepareSamples(wave, mixer, prepared)) return {};
  return ToMixerFormat(name, Resample(prepared, mixer.Channels, looped), mixer);
}

ConvertedWave ConvertWaveForMixerBothWays(const std::string& name, const WaveData& wave,
                                          const MixerStatus& mixer) {
  MixerSamples prepared;
  if (!PrepareSamples(wave, mixer, prepared)) return {};
  const size_t ch = static_cast<size_t>(mixer.Channels);
  std::vector<float> once = Resample(prepared, mixer.Channels, false);
  ConvertedWave both;
  both.Once = ToMixerFormat(name, once, mixer);
  if (prepared.Mapped.size() / ch == prepared.Frames) {
    both.Looped = both.Once;  // not resampled: nothing reaches round the loop
    return both;
  }
  // The looped samples are the ones played once but for the frames at either end.
  std::vector<float> looped = std::move(once);
  size_t head = 0, tail = 0;
  EdgeFrames(static_cast<int64_t>(prepared.Mapped.size() / ch), prepared.Frames, head, tail);
  ResampleFrames(prepared.Mapped, ch, prepared.Frames, true, 0, head, looped);
  ResampleFrames(prepared.Mapped, ch, prepared.Frames, true, tail, prepared.Frames, looped);
  if (mixer.Format == AUDIO_S16SYS) {
    both.Looped = both.Once;
    const size_t frameBytes = ch * sizeof(int16_t);
    ToS16(looped.data(), head * ch, both.Looped.data());
    ToS16(looped.data() + tail * ch, (prepared.Frames - tail) * ch,
          both.Looped.data() + tail * frameBytes);
  } else {
    both.Looped = ToMixerFormat(name, looped, mixer);
  }
  return both;
}

MixerLock::MixerLock(const MixerStatus& status) : device_(status.Open ? status.Device : 0) {
  if (device_ != 0) SDL_LockAudioDevice(device_);
}

MixerLock::~MixerLock() {
  if (device_ != 0) SDL_UnlockAudioDevice(device_);
}

SdlSoundDevice::SdlSoundDevice() : status_(std::make_shared<MixerStatus>()) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
  subsystem_ = true;
  auto mix = std::make_shared<ChannelMixer>(kFirstMixingChannels);
  // The device is asked for exactly this format; SDL converts if the hardware wants another.
  SDL_AudioSpec wanted{};
  wanted.freq = kFrequency;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = kChannels;
  wanted.samples = 1024;
  wanted.callback = &MixIntoStream;
  wanted.userdata = mix.get();
  SDL_AudioSpec obtained{};
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
  if (device == 0) return;
  status_->Frequency = obtained.freq;
  status_->Format = obtained.format;
  status_->Channels = obtained.channels;
  status_->Device = device;
  status_->Mix = std::move(mix);
  status_->Open = true;
  SDL_PauseAudioDevice(device, 0);
}

SdlSoundDevice::~SdlSoundDevice() {
  if (status_->Open) {
    status_->Open = false;
    // Waits for the audio thread to be done: nothing is mixed after this, so buffers and a
    // music player that outlive the device are never read again.
    SDL_CloseAudioDevice(status_->Device);
    status_->Device = 0;
  }
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::unique_ptr<SoundBuffer> SdlSoundDevice::CreateBuffer(const std::string& name,
                                                          const WaveData& wave) {
  if (!status_->Open) return nullptr;
  CheckPlayableWave(name, wave);
  // Whether the game plays it once or loops it is only known when it plays: both are made.
  ConvertedWave converted = ConvertWaveForMixerBothWays(name, wave, *status_);
  return std::make_unique<SdlSoundBuffer>(status_, std::move(converted.Once), converted.Looped);
}

void SdlSoundDevice::SetEffectsVolume(int32_t percent) {
  status_->EffectsVolume = std::clamp(percent, 0, 100) * ChannelMixer::kFullVolume / 100;
}

int32_t SdlSoundDevice::MixingChannels() const {
  if (!status_->Open) return 0;
  MixerLock lock(*status_);
  return status_->Mix->Channels();
}

}  // namespace velbrix
