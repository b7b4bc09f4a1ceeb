// Pictures decoded from every kind of PNG a collection may hold come out as the same 0x00RRGGBB
// words, whichever way the decoder takes: straight into the words for an opaque picture, or
// laid on black for one with transparency.

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/png_io.h"

namespace velbrix {
namespace {

// A PNG of `format` (with its colour map, for a colour-mapped one) from the simplified writer.
std::vector<uint8_t> WritePng(uint32_t width, uint32_t height, png_uint_32 format,
                              const std::vector<uint8_t>& pixels,
                              const std::vector<uint8_t>& colormap = {}) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = width;
  image.height = height;
  image.format = format;
  image.colormap_entries = static_cast<png_uint_32>(colormap.size() / 3);
  const void* map = colormap.empty() ? nullptr : colormap.data();
  png_alloc_size_t size = 0;
  if (!png_image_write_get_memory_size(image, size, 0, pixels.data(), 0, map)) return {};
  std::vector<uint8_t> out(size);
  if (!png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, map)) return {};
  out.resize(size);
  return out;
}

// The words as the decoder gives them three bytes a pixel, laid on black.
std::vector<uint32_t> DecodeAsRgb(const std::vector<uint8_t>& png) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) return {};
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return {};
  std::vector<uint32_t> words(rgb.size() / 3);
  for (size_t i = 0; i < words.size(); ++i)
    words[i] = (uint32_t{rgb[i * 3]} << 16) | (uint32_t{rgb[i * 3 + 1]} << 8) | rgb[i * 3 + 2];
  return words;
}

TEST(DecodePng, EveryKindOfPictureGivesTheSameWords) {
  struct Kind {
    const char* Name;
    png_uint_32 Format;
    int Bytes;  // per channel value written
  };
  const Kind kinds[] = {
      {"grey", PNG_FORMAT_GRAY, 1},
      {"grey and alpha", PNG_FORMAT_GA, 1},
      {"colour", PNG_FORMAT_RGB, 1},
      {"colour and alpha", PNG_FORMAT_RGBA, 1},
      {"16-bit grey", PNG_FORMAT_LINEAR_Y, 2},
      {"16-bit colour", PNG_FORMAT_LINEAR_RGB, 2},
      {"16-bit colour and alpha", PNG_FORMAT_LINEAR_RGB_ALPHA, 2},
      {"colour-mapped", PNG_FORMAT_RGB_COLORMAP, 1},
  };
  const std::pair<uint32_t, uint32_t> sizes[] = {{1, 1}, {3, 5}, {17, 2}, {64, 33}};
  uint32_t noise = 99;
  for (const Kind& kind : kinds) {
    for (const auto& [width, height] : sizes) {
      SCOPED_TRACE(std::string(kind.Name) + ", " + std::to_string(width) + " x " +
                   std::to_string(height));
      const bool mapped = (kind.Format & PNG_FORMAT_FLAG_COLORMAP) != 0;
      const size_t values = static_cast<size_t>(width) * height *
                            (mapped ? 1 : PNG_IMAGE_SAMPLE_CHANNELS(kind.Format)) * kind.Bytes;
      std::vector<uint8_t> pixels(values);
      for (uint8_t& v : pixels) {
        noise = noise * 1103515245u + 12345u;
        v = static_cast<uint8_t>(noise >> 16);
      }
      std::vector<uint8_t> colormap;
      if (mapped) {
        for (uint8_t& v : pixels)
          v %= 7;  // seven colours in the map
        colormap = {0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 10, 20, 30, 255, 255, 255, 1, 2, 3};
      }
      const std::vector<uint8_t> png = WritePng(width, height, kind.Format, pixels, colormap);
      ASSERT_FALSE(png.empty());
      RgbImage picture;
      std::string error;
      ASSERT_TRUE(DecodePng(png.data(), png.size(), picture, error)) << error;
      EXPECT_EQ(picture.Width, static_cast<int>(width));
      EXPECT_EQ(picture.Height, static_cast<int>(height));
      EXPECT_EQ(picture.Pixels, DecodeAsRgb(png));
    }
  }
}

// Either packing gives back the very pixels; a picture whose pixels do not match its size is
// not encoded at all.
TEST(EncodePng, BothPackingsGiveBackTheSamePixels) {
  const std::pair<int, int> sizes[] = {{1, 1}, {7, 3}, {300, 2}, {64, 65}};
  for (const PngPacking packing : {PngPacking::Small, PngPacking::QuickToDecode}) {
    for (const auto& [width, height] : sizes) {
      SCOPED_TRACE(std::string(packing == PngPacking::Small ? "small" : "quick to decode") + ", " +
                   std::to_string(width) + " x " + std::to_string(height));
      RgbImage picture{width, height, std::vector<uint32_t>(static_cast<size_t>(width) * height)};
      for (size_t i = 0; i < picture.Pixels.size(); ++i)
        picture.Pixels[i] = static_cast<uint32_t>(i * 2654435761u) & 0xFFFFFF;
      const std::vector<uint8_t> png = EncodePng(picture, packing);
      RgbImage decoded;
      std::string error;
      ASSERT_TRUE(DecodePng(png.data(), png.size(), decoded, error)) << error;
      EXPECT_EQ(decoded.Width, width);
      EXPECT_EQ(decoded.Height, height);
      EXPECT_EQ(decoded.Pixels, picture.Pixels);
      picture.Pixels.pop_back();
      EXPECT_TRUE(EncodePng(picture, packing).empty());
    }
  }
}

// The game's own pictures, stored without compression, are read on a quicker way that leaves
// the compressed stream's checksum to the chunks' checksums: a byte changed anywhere in the
// pixels is still found, and the picture refused.
TEST(DecodePng, AChangedByteInAStoredPictureIsFound) {
  RgbImage picture{16, 16, std::vector<uint32_t>(256)};
  for (size_t i = 0; i < picture.Pixels.size(); ++i)
    picture.Pixels[i] = static_cast<uint32_t>(i * 40503u) & 0xFFFFFF;
  const std::vector<uint8_t> png = EncodePng(picture, PngPacking::QuickToDecode);
  RgbImage decoded;
  std::string error;
  ASSERT_TRUE(DecodePng(png.data(), png.size(), decoded, error)) << error;
  ASSERT_EQ(decoded.Pixels, picture.Pixels);
  // The first pixel row, the middle and the last byte before the stream's own checksum.
  const size_t idat =
      std::search(png.begin(), png.end(), std::begin("IDAT"), std::end("IDAT") - 1) - png.begin();
  const size_t iend = png.size() - 12;
  for (const size_t at : {idat + 12, (idat + iend) / 2, iend - 9}) {
    SCOPED_TRACE(at);
    std::vector<uint8_t> damaged = png;
    damaged[at] ^= 0x10;
    RgbImage out;
    error.clear();
    EXPECT_FALSE(DecodePng(damaged.data(), damaged.size(), out, error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(out.Pixels.empty());
  }
}

// A picture cut short fails with a message and leaves no half-decoded picture behind.
TEST(DecodePng, ATruncatedPictureFailsAndLeavesNothing) {
  std::vector<uint8_t> pixels(40 * 40 * 3);
  for (size_t i = 0; i < pixels.size(); ++i)
    pixels[i] = static_cast<uint8_t>(i * 37);
  std::vector<uint8_t> png = WritePng(40, 40, PNG_FORMAT_RGB, pixels);
  ASSERT_GT(png.size(), 200u);
  png.resize(png.size() - 100);
  RgbImage picture;
  std::string error;
  EXPECT_FALSE(DecodePng(png.data(), png.size(), picture, error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(picture.Width, 0);
  EXPECT_TRUE(picture.Pixels.empty());
}

}  // namespace
}  // namespace velbrix
