#include "core/png_io.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

namespace velbrix {

bool DecodePng(const uint8_t* data, size_t size, RgbImage& out, std::string& error) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, data, size)) {
    error = image.message[0] ? image.message : "not a PNG picture";
    return false;
  }
  image.format = PNG_FORMAT_RGB;
  if (image.width == 0 || image.height == 0 || image.width > 16384 || image.height > 16384) {
    png_image_free(&image);
    error = "picture size out of range";
    return false;
  }
  // Left uninitialised: the decoder writes every byte.
  const std::unique_ptr<uint8_t[]> rgb(new uint8_t[PNG_IMAGE_SIZE(image)]);
  if (!png_image_finish_read(&image, nullptr, rgb.get(), 0, nullptr)) {
    error = image.message[0] ? image.message : "damaged PNG picture";
    png_image_free(&image);
    return false;
  }
  out.Width = static_cast<int>(image.width);
  out.Height = static_cast<int>(image.height);
  out.Pixels.resize(static_cast<size_t>(out.Width) * out.Height);
  const uint8_t* in = rgb.get();
  uint32_t* pixels = out.Pixels.data();
  for (size_t i = 0, n = out.Pixels.size(); i < n; ++i, in += 3)
    pixels[i] = (uint32_t{in[0]} << 16) | (uint32_t{in[1]} << 8) | in[2];
  png_image_free(&image);
  return true;
}

std::vector<uint8_t> EncodePng(const RgbImage& source) {
  std::vector<uint8_t> rgb(source.Pixels.size() * 3);
  for (size_t i = 0; i < source.Pixels.size(); ++i) {
    rgb[i * 3] = static_cast<uint8_t>(source.Pixels[i] >> 16);
    rgb[i * 3 + 1] = static_cast<uint8_t>(source.Pixels[i] >> 8);
    rgb[i * 3 + 2] = static_cast<uint8_t>(source.Pixels[i]);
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

bool WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes,
                         std::string& error) {
  const std::string temp = path + ".tmp";
  std::FILE* f = std::fopen(temp.c_str(), "wb");
  if (!f) {
    error = std::strerror(errno);
    return false;
  }
  bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  ok = (std::fflush(f) == 0) && ok;
  if (!ok) error = std::strerror(errno);
  if (std::fclose(f) != 0 && ok) {
    ok = false;
    error = std::strerror(errno);
  }
  if (ok) {
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) {
      ok = false;
      error = ec.message();
    }
  }
  if (!ok) std::remove(temp.c_str());
  return ok;
}

}  // namespace velbrix
