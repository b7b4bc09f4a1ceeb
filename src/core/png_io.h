#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace velbrix {

// A decoded picture: 0x00RRGGBB per pixel (alpha is dropped), row by row.
struct RgbImage {
  int Width = 0;
  int Height = 0;
  std::vector<uint32_t> Pixels;
};

// Decodes a PNG held in memory. Returns false and sets `error` for anything that is not a
// readable PNG; never throws for bad data.
bool DecodePng(const uint8_t* data, size_t size, RgbImage& out, std::string& error);

// Encodes 0x00RRGGBB pixels as an RGB PNG.
std::vector<uint8_t> EncodePng(const RgbImage& image);

// Writes `bytes` to `path` through a temporary file renamed over the target, so that an
// interrupted write never leaves a half-written file. Returns false and sets `error` on failure.
bool WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes,
                         std::string& error);

}  // namespace velbrix
