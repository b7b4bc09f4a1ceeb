/*
 * Decides which wave formats the sound devices play and how long a wave lasts. WaveFormatProblem
 * holds the single check. PlayableWave turns its answer into a bool, and CheckPlayableWave turns
 * it into a GameError. WaveLengthMs divides a wave's sample bytes by its bytes per second.
 */
#include "platform/wave_format.h"

#include "core/errors.h"

namespace velbrix {

std::string WaveFormatProblem(int64_t sampleRate, int32_t channels, int32_t bitsPerSample) {
  if (channels < 1 || channels > kMaxWaveChannels) {
    return "unsupported channel count " + std::to_string(channels);
  }
  if (bitsPerSample != 8 && bitsPerSample != 16 && bitsPerSample != 24 && bitsPerSample != 32) {
    return "unsupported sample size of " + std::to_string(bitsPerSample) + " bits";
  }
  if (sampleRate < kMinWaveSampleRate || sampleRate > kMaxWaveSampleRate) {
    return "unsupported sample rate " + std::to_string(sampleRate);
  }
  return {};
}

bool PlayableWave(const WaveData& wave) {
  return WaveFormatProblem(wave.SampleRate, wave.Channels, wave.BitsPerSample).empty();
}

void CheckPlayableWave(const std::string& name, const WaveData& wave) {
  if (PlayableWave(wave)) return;
  throw GameError("Wave '" + name + "' has a format that cannot be played (" +
                  std::to_string(wave.Channels) + " channels, " +
                  std::to_string(wave.BitsPerSample) + " bits, " + std::to_string(wave.SampleRate) +
                  " Hz)");
}

uint64_t WaveLengthMs(const WaveData& wave, WaveFrames frames, WaveRounding rounding) {
  // Guards the division below, since a zero rate, channel count or sample size would make
  // bytesPerSecond 0.
  if (wave.SampleRate <= 0 || wave.Channels <= 0 || wave.BitsPerSample <= 0) return 0;
  // A part of a byte is a whole byte.
  const uint64_t frameBytes =
      static_cast<uint64_t>(wave.Channels) * static_cast<uint64_t>((wave.BitsPerSample + 7) / 8);
  uint64_t bytes = wave.Samples.size();
  // Drops a trailing part frame: 16-bit stereo has 4-byte frames, so 10 bytes count as 8.
  if (frames == WaveFrames::Whole) bytes -= bytes % frameBytes;
  const uint64_t bytesPerSecond = static_cast<uint64_t>(wave.SampleRate) * frameBytes;
  // Adding bytesPerSecond - 1 before the division rounds any remainder up. For example, 16-bit
  // mono at 44100 Hz is 88200 bytes a second, so 100 bytes give 1 ms rounded down and 2 ms rounded
  // up.
  const uint64_t round = rounding == WaveRounding::Up ? bytesPerSecond - 1 : 0;
  return (bytes * 1000 + round) / bytesPerSecond;
}

}  // namespace velbrix
