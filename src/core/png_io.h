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

// The largest picture decoded. The game draws on an 800 x 600 surface and its largest picture
// is that size; pattern sheets may be wider or taller, but a picture past these is damage, and
// decoding it would take gigabytes.
inline constexpr uint32_t kMaxPictureSide = 4096;
inline constexpr uint64_t kMaxPicturePixels = uint64_t{4} << 20;

// Empty when a picture of width x height may be decoded; otherwise what is wrong with its size.
std::string PictureSizeProblem(uint32_t width, uint32_t height);

// The width and height a PNG held in memory gives in its header, read without decoding it.
// False, with `error` set, when it is not a PNG.
[[nodiscard]] bool PngSize(const uint8_t* data, size_t size, uint32_t& width, uint32_t& height,
                           std::string& error);

// Decodes a PNG held in memory. Returns false and sets `error` for anything that is not a
// readable PNG, for a picture whose size PictureSizeProblem refuses (checked from the header,
// before anything is decoded) and when there is no memory for it; never throws.
[[nodiscard]] bool DecodePng(const uint8_t* data, size_t size, RgbImage& out, std::string& error);

// How a picture is packed into its PNG: as small as the encoder makes it, or quick to decode
// (rows unfiltered and stored without compression: several times larger, decoded in a third
// of the time, the same pixels).
enum class PngPacking { Small, QuickToDecode };

// Encodes 0x00RRGGBB pixels as an RGB PNG; empty when it cannot.
std::vector<uint8_t> EncodePng(const RgbImage& image, PngPacking packing = PngPacking::Small);

}  // namespace velbrix
