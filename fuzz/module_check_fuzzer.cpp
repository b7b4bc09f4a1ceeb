// The start-up check of the songs: any bytes either pass as a whole XM module or are refused
// with the message of a damaged data file that names the file, and a module that passes has
// an order list the music player can follow.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "core/errors.h"
#include "fuzz_support.h"
#include "media/module_check.h"

namespace {

constexpr const char* kFile = "Data/Music/Fuzz.xm";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    velbrix::CheckModule(std::span<const uint8_t>(data, size), kFile);
  } catch (const velbrix::GameError& e) {
    const std::string message = e.what();
    velbrix::fuzz::Require(message.rfind(std::string("Damaged file \"") + kFile + "\": ", 0) == 0,
                           "a refusal that does not name the file: " + message);
    return 0;
  }
  velbrix::fuzz::Require(size >= 80, "a module shorter than its header passed");
  const uint32_t songLength = data[64] | (data[65] << 8);
  const uint32_t patterns = data[70] | (data[71] << 8);
  velbrix::fuzz::Require(
      songLength >= 1 && songLength <= 256 && patterns >= 1 && size >= 80 + songLength,
      "a module without an order list passed");
  for (uint32_t i = 0; i < songLength; ++i)
    velbrix::fuzz::Require(data[80 + i] < patterns, "an order names a missing pattern");
  return 0;
}
