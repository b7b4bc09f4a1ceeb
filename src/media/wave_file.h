#pragma once

// Sound effects as RIFF WAVE files of PCM samples, the form they take inside the sound collection.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace velbrix {

// Writes `wave` as a RIFF WAVE file (a "fmt " chunk for plain PCM, then the "data" chunk).
// Returns false and sets `error` for a format that cannot be written.
[[nodiscard]] bool EncodeWave(const WaveData& wave, std::vector<uint8_t>& out, std::string& error);

// Reads a RIFF WAVE file of PCM samples (8, 16, 24 or 32 bits, 1 to 8 channels, 1000 to 192000
// samples a second: what a sound device plays). Chunks other than "fmt " and "data" are
// skipped; a trailing part of a sample frame is dropped. Returns false and sets `error` for
// anything else; never throws for bad data.
[[nodiscard]] bool DecodeWave(std::span<const uint8_t> data, WaveData& out, std::string& error);

}  // namespace velbrix
