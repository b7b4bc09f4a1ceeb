#include "core/png_io.h"

#include <png.h>

#include <bit>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "core/pixel_loop.h"

namespace velbrix {

std::string PictureSizeProblem(uint32_t width, uint32_t height) {
  if (width == 0 || height == 0) return "picture size out of range";
  if (width > kMaxPictureSide || height > kMaxPictureSide ||
      uint64_t{width} * height > kMaxPicturePixels) {
    return "the picture is " + std::to_string(width) + " x " + std::to_string(height) +
           " pixels; a picture may be at most " + std::to_string(kMaxPictureSide) +
           " pixels wide and high and " + std::to_string(kMaxPicturePixels) + " pixels in all";
  }
  return {};
}

namespace {

// Reads the header: the picture's size and format, nothing decoded yet.
bool BeginRead(const uint8_t* data, size_t size, png_image& image, std::string& error) {
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_memory(&image, data, size)) return true;
  error = image.message[0] ? image.message : "not a PNG picture";
  return false;
}

}  // namespace

bool PngSize(const uint8_t* data, size_t size, uint32_t& width, uint32_t& height,
             std::string& error) {
  png_image image;
  if (!BeginRead(data, size, image, error)) return false;
  width = image.width;
  height = image.height;
  png_image_free(&image);
  return true;
}

namespace {

// Three bytes a pixel into one 0x00RRGGBB word a pixel.
VELBRIX_PIXEL_LOOP void PackRgb(const uint8_t* in, uint32_t* pixels, size_t n) {
  for (size_t i = 0; i < n; ++i, in += 3)
    pixels[i] = (uint32_t{in[0]} << 16) | (uint32_t{in[1]} << 8) | in[2];
}

// Opaque 0xFFRRGGBB words into 0x00RRGGBB.
VELBRIX_PIXEL_LOOP void ClearAlpha(uint32_t* pixels, size_t n) {
  for (size_t i = 0; i < n; ++i)
    pixels[i] &= 0x00FFFFFF;
}

// The decoder's four-byte format whose bytes, read as one word on this machine, are
// 0xAARRGGBB.
constexpr png_uint_32 kWordFormat =
    std::endian::native == std::endian::little ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;

// The PNG bytes still to be read.
struct MemoryInput {
  const uint8_t* Data;
  size_t Left;
};

void ReadFromMemory(png_structp png, png_bytep to, png_size_t count) {
  auto* in = static_cast<MemoryInput*>(png_get_io_ptr(png));
  if (count > in->Left) png_error(png, "the picture is cut short");
  std::memcpy(to, in->Data, count);
  in->Data += count;
  in->Left -= count;
}

// The decoder's message, kept where the caller can read it once the long jump is back.
void KeepError(png_structp png, png_const_charp message) {
  auto* error = static_cast<std::string*>(png_get_error_ptr(png));
  *error = message != nullptr ? message : "damaged PNG picture";
  png_longjmp(png, 1);
}

void IgnoreWarning(png_structp, png_const_charp) {}

enum class PlainRead { Decoded, Failed, NotPlain };

// The pictures the data generator writes: 8 bits of red, green and blue, not interlaced, with
// no chunk that asks for a colour conversion. Read straight into their words with the decoder's
// own calls, which let the checksum inside the compressed stream go: the chunk checksums, which
// are still checked, cover the same bytes, so damage is still found, and the copy is done once
// instead of twice. Any other picture is NotPlain and left to the general decoder. Nothing with
// a destructor is made between the jump's target and the calls that may take it. `out` has been
// sized from the header, whose size the caller has checked.
PlainRead ReadPlainRgb(const uint8_t* data, size_t size, RgbImage& out,
                       std::vector<png_bytep>& rows, std::string& error) {
  png_structp png =
      png_create_read_struct(PNG_LIBPNG_VER_STRING, &error, &KeepError, &IgnoreWarning);
  if (png == nullptr) return PlainRead::NotPlain;
  png_infop info = png_create_info_struct(png);
  MemoryInput input{data, size};
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return PlainRead::Failed;
  }
  png_set_read_fn(png, &input, &ReadFromMemory);
  png_read_info(png, info);
  png_uint_32 width = 0, height = 0;
  int depth = 0, colour = 0, interlace = 0;
  png_get_IHDR(png, info, &width, &height, &depth, &colour, &interlace, nullptr, nullptr);
  constexpr png_uint_32 kConverting =
      PNG_INFO_gAMA | PNG_INFO_cHRM | PNG_INFO_iCCP | PNG_INFO_sRGB | PNG_INFO_sBIT | PNG_INFO_tRNS;
  if (depth != 8 || colour != PNG_COLOR_TYPE_RGB || interlace != PNG_INTERLACE_NONE ||
      png_get_valid(png, info, kConverting) != 0 ||
      png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON) == PNG_OPTION_INVALID ||
      static_cast<size_t>(width) * height != out.Pixels.size()) {
    png_destroy_read_struct(&png, &info, nullptr);
    return PlainRead::NotPlain;
  }
  // Each pixel's three bytes and a zero filler, in the order that reads as 0x00RRGGBB.
  if constexpr (std::endian::native == std::endian::little) {
    png_set_bgr(png);
    png_set_filler(png, 0, PNG_FILLER_AFTER);
  } else {
    png_set_filler(png, 0, PNG_FILLER_BEFORE);
  }
  png_read_update_info(png, info);
  for (png_uint_32 y = 0; y < height; ++y)
    rows[y] = reinterpret_cast<png_bytep>(out.Pixels.data() + static_cast<size_t>(y) * width);
  png_read_image(png, rows.data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return PlainRead::Decoded;
}

}  // namespace

bool DecodePng(const uint8_t* data, size_t size, RgbImage& out, std::string& error) {
  png_image image;
  if (!BeginRead(data, size, image, error)) return false;
  if (image.format == PNG_FORMAT_RGB && PictureSizeProblem(image.width, image.height).empty()) {
    try {
      out.Width = static_cast<int>(image.width);
      out.Height = static_cast<int>(image.height);
      out.Pixels.resize(static_cast<size_t>(out.Width) * out.Height);
      std::vector<png_bytep> rows(image.height);
      const PlainRead read = ReadPlainRgb(data, size, out, rows, error);
      if (read == PlainRead::Decoded) {
        png_image_free(&image);
        return true;
      }
      if (read == PlainRead::Failed) {
        png_image_free(&image);
        out = RgbImage{};
        return false;
      }
    } catch (const std::bad_alloc&) {
      // Left to the general decoder below, which says so.
    }
  }
  // A picture without transparency is decoded straight into its words, alpha set to opaque and
  // then cleared; one with transparency is laid on black, three bytes a pixel.
  const bool opaque = (image.format & PNG_FORMAT_FLAG_ALPHA) == 0;
  image.format = opaque ? kWordFormat : PNG_FORMAT_RGB;
  // The size comes from the header: a picture too large is refused before memory is taken.
  error = PictureSizeProblem(image.width, image.height);
  if (!error.empty()) {
    png_image_free(&image);
    return false;
  }
  try {
    out.Width = static_cast<int>(image.width);
    out.Height = static_cast<int>(image.height);
    out.Pixels.resize(static_cast<size_t>(out.Width) * out.Height);
    bool read = false;
    if (opaque) {
      read = png_image_finish_read(&image, nullptr, out.Pixels.data(), 0, nullptr);
      if (read) ClearAlpha(out.Pixels.data(), out.Pixels.size());
    } else {
      // Zeroed: without a background colour the decoder lays the picture over what the buffer
      // holds, which is black then, and not whatever the memory held before.
      const std::unique_ptr<uint8_t[]> rgb(new uint8_t[PNG_IMAGE_SIZE(image)]());
      read = png_image_finish_read(&image, nullptr, rgb.get(), 0, nullptr);
      if (read) PackRgb(rgb.get(), out.Pixels.data(), out.Pixels.size());
    }
    if (!read) {
      error = image.message[0] ? image.message : "damaged PNG picture";
      png_image_free(&image);
      out = RgbImage{};
      return false;
    }
  } catch (const std::bad_alloc&) {
    error = "no memory for a picture of " + std::to_string(image.width) + " x " +
            std::to_string(image.height) + " pixels";
    png_image_free(&image);
    out = RgbImage{};
    return false;
  }
  png_image_free(&image);
  return true;
}

namespace {

void AppendToVector(png_structp png, png_bytep data, png_size_t size) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + size);
}

void NoFlush(png_structp) {}

// Rows unfiltered, deflate blocks stored: the decoder only copies. `rgb` holds the rows, three
// bytes a pixel. False when the encoder fails (it reports through a long jump; nothing with a
// destructor is made between the jump's target and the calls that may take it).
bool EncodeStored(const RgbImage& source, std::vector<uint8_t>& rgb, std::vector<uint8_t>& out) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &out, AppendToVector, NoFlush);
  png_set_compression_level(png, 0);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_IHDR(png, info, static_cast<png_uint_32>(source.Width),
               static_cast<png_uint_32>(source.Height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
  png_write_info(png, info);
  const size_t stride = static_cast<size_t>(source.Width) * 3;
  for (int y = 0; y < source.Height; ++y)
    png_write_row(png, rgb.data() + static_cast<size_t>(y) * stride);
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

std::vector<uint8_t> EncodePng(const RgbImage& source, PngPacking packing) {
  // Pixels that do not fill the size would be read past their end.
  if (source.Width <= 0 || source.Height <= 0 ||
      source.Pixels.size() != static_cast<size_t>(source.Width) * source.Height) {
    return {};
  }
  std::vector<uint8_t> rgb(source.Pixels.size() * 3);
  for (size_t i = 0; i < source.Pixels.size(); ++i) {
    rgb[i * 3] = static_cast<uint8_t>(source.Pixels[i] >> 16);
    rgb[i * 3 + 1] = static_cast<uint8_t>(source.Pixels[i] >> 8);
    rgb[i * 3 + 2] = static_cast<uint8_t>(source.Pixels[i]);
  }
  if (packing == PngPacking::QuickToDecode) {
    std::vector<uint8_t> out;
    out.reserve(rgb.size() + rgb.size() / 1000 + 1024);
    if (!EncodeStored(source, rgb, out)) return {};
    return out;
  }
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(source.Width);
  image.height = static_cast<png_uint_32>(source.Height);
  image.format = PNG_FORMAT_RGB;
  png_alloc_size_t size = 0;
  if (!png_image_write_get_memory_size(image, size, 0, rgb.data(), 0, nullptr)) return {};
  std::vector<uint8_t> out(size);
  if (!png_image_write_to_memory(&image, out.data(), &size, 0, rgb.data(), 0, nullptr)) return {};
  out.resize(size);
  return out;
}

}  // namespace velbrix
