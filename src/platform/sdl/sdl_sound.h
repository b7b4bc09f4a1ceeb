#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/channel_mixer.h"
#include "platform/platform.h"

namespace velbrix {

// What the buffers and the music player need to know about the opened mixer. It is shared with
// them, so that whatever outlives the device only sees Open turn false and goes quiet.
struct MixerStatus {
  bool Open = false;
  int32_t Frequency = 0;
  uint16_t Format = 0;  // the SDL sample format of the device
  int32_t Channels = 0;
  // The sound effects' level on the mixer's scale (0 to ChannelMixer::kFullVolume), over the
  // level each sound was made with; taken whenever a sound starts.
  int32_t EffectsVolume = ChannelMixer::kFullVolume;
  // While open: SDL's audio device, whose callback mixes, and the mix itself. Whoever touches the
  // mix holds the device's lock (MixerLock).
  uint32_t Device = 0;
  std::shared_ptr<ChannelMixer> Mix;
};

// Keeps the audio thread out of the mix while it lives; does nothing while the device is closed.
class MixerLock {
 public:
  explicit MixerLock(const MixerStatus& status);
  ~MixerLock();
  MixerLock(const MixerLock&) = delete;
  MixerLock& operator=(const MixerLock&) = delete;

 private:
  uint32_t device_;
};

// A wave in the mixer's sample format, rate and channels, resampled by cubic interpolation. A
// looped wave is resampled round its loop: the step from its last converted sample back to its
// first is made like any step inside, so the loop joins without a click at any mixer rate. A
// wave played once is resampled as if silence came before and after it. Throws GameError when
// SDL cannot make the mixer's sample format. The wave must be playable (CheckPlayableWave).
std::vector<uint8_t> ConvertWaveForMixer(const std::string& name, const WaveData& wave,
                                         const MixerStatus& mixer, bool looped);

// The same wave converted both ways, played once and looped, for the price of little more than
// one: the two differ only in the few samples at either end. Each is byte for byte what
// ConvertWaveForMixer makes.
struct ConvertedWave {
  std::vector<uint8_t> Once;
  std::vector<uint8_t> Looped;
};
ConvertedWave ConvertWaveForMixerBothWays(const std::string& name, const WaveData& wave,
                                          const MixerStatus& mixer);

// The sound device over SDL's audio device: 44100 Hz, 16-bit stereo, one mixing channel per
// sound that plays. Each buffer holds its wave converted to the device's format once, when it is
// made. Without an audio device the game is silent: Initialized() is false and CreateBuffer gives
// null.
//
// Order of destruction: the owner should let the buffers and the music player go before the
// device. Nothing breaks if it does not: a buffer or music player that outlives the device finds
// the mixer closed and does nothing. Only one device may be open at a time.
class SdlSoundDevice : public SoundDevice {
 public:
  static constexpr int32_t kFrequency = 44100;
  static constexpr int32_t kChannels = 2;
  static constexpr int32_t kFirstMixingChannels = 32;
  static constexpr int32_t kMaxMixingChannels = 256;

  SdlSoundDevice();
  ~SdlSoundDevice() override;
  SdlSoundDevice(const SdlSoundDevice&) = delete;
  SdlSoundDevice& operator=(const SdlSoundDevice&) = delete;

  bool Initialized() const override { return status_->Open; }
  // Null while no audio device is open. Throws GameError for a wave the game cannot play (other
  // than 1 to 8 channels of 8, 16, 24 or 32-bit samples at 1000 to 192000 Hz).
  std::unique_ptr<SoundBuffer> CreateBuffer(const std::string& name, const WaveData& wave) override;

  std::shared_ptr<const MixerStatus> Status() const { return status_; }
  // The sound effects' level from 0 (silent) to 100 (as made), for the sounds started from now.
  void SetEffectsVolume(int32_t percent);
  // The number of mixing channels now; more are added when all of them are busy.
  int32_t MixingChannels() const;

 private:
  std::shared_ptr<MixerStatus> status_;
  bool subsystem_ = false;
};

}  // namespace velbrix
