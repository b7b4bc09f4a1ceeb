#pragma once

// What the sound devices play, and how long a wave lasts: the one rule the sound collection's
// reader and every sound device go by.

#include <cstdint>
#include <string>

#include "platform/platform.h"

namespace velbrix {

// The formats every sound device plays: 1 to 8 channels of 8, 16, 24 or 32-bit samples at 1000
// to 192000 samples a second.
inline constexpr int32_t kMaxWaveChannels = 8;
inline constexpr int64_t kMinWaveSampleRate = 1000;
inline constexpr int64_t kMaxWaveSampleRate = 192000;

// Empty when the sound devices play samples of this format; otherwise what they cannot play
// ("unsupported channel count 9", "unsupported sample size of 12 bits", "unsupported sample
// rate 999"), the channels checked first, then the sample size, then the rate.
std::string WaveFormatProblem(int64_t sampleRate, int32_t channels, int32_t bitsPerSample);

// True when the sound devices play `wave`.
bool PlayableWave(const WaveData& wave);

// Throws GameError("Wave '<name>' has a format that cannot be played (...)") for a wave the
// sound devices cannot play.
void CheckPlayableWave(const std::string& name, const WaveData& wave);

enum class WaveRounding { Down, Up };
// What counts of the samples: all of them, or only whole sample frames (what a device plays).
enum class WaveFrames { All, Whole };

// How long `wave` takes to play once, in milliseconds, rounded as asked. 0 for a format without
// a rate, channels or sample size.
uint64_t WaveLengthMs(const WaveData& wave, WaveFrames frames, WaveRounding rounding);

}  // namespace velbrix
