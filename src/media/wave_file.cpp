/*
 * Converts between WaveData and RIFF WAVE bytes. EncodeWave writes a fixed 44-byte header (a
 * 16-byte PCM "fmt " chunk, then the "data" chunk) followed by the samples. DecodeWave walks the
 * chunk list, keeps the first "fmt " and "data" chunks, and accepts plain or extensible PCM. Both
 * check channels, rate and bits through ValidFormat before going on.
 */
#include "media/wave_file.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "platform/wave_format.h"

namespace velbrix {

namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;
// The tail of the sub-format identifier of extensible PCM files (after its first two bytes).
constexpr uint8_t kPcmSubFormatTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                           0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// WaveFormatProblem gives the problem text. An empty result means the format is accepted, and
// `error` is left empty.
bool ValidFormat(int64_t rate, int32_t channels, int32_t bits, std::string& error) {
  error = WaveFormatProblem(rate, channels, bits);
  return error.empty();
}

// Little-endian, low byte first: Put(out, 0x1234, 2) appends 0x34 then 0x12.
void Put(std::vector<uint8_t>& out, uint32_t value, int size) {
  for (int i = 0; i < size; ++i)
    out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}
void PutId(std::vector<uint8_t>& out, const char* id) {
  for (int i = 0; i < 4; ++i)
    out.push_back(static_cast<uint8_t>(id[i]));
}

// The reverse of Put. It folds from the highest byte down, so bytes 0x34 0x12 give 0x1234. `size`
// is at most 4.
uint32_t Get(const uint8_t* p, int size) {
  uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i)
    value = (value << 8) | p[i];
  return value;
}

}  // namespace

bool EncodeWave(const WaveData& wave, std::vector<uint8_t>& out, std::string& error) {
  if (!ValidFormat(wave.SampleRate, wave.Channels, wave.BitsPerSample, error)) return false;
  // Bytes per frame: 2 channels of 16 bits give 4.
  const uint32_t blockAlign = static_cast<uint32_t>(wave.Channels * wave.BitsPerSample / 8);
  if (wave.Samples.size() % blockAlign != 0) {
    error = "the samples do not fill whole frames";
    return false;
  }
  // RIFF chunks occupy an even number of bytes, so 1001 sample bytes take 1002.
  const size_t padded = wave.Samples.size() + (wave.Samples.size() & 1);
  // The RIFF size field holds 36 + padded in 32 bits, so that sum must not overflow.
  if (padded > std::numeric_limits<uint32_t>::max() - 36) {
    error = "too many samples";
    return false;
  }
  out.clear();
  out.reserve(44 + padded);
  PutId(out, "RIFF");
  // 36 counts "WAVE" (4), the fmt chunk with its header (8 + 16) and the data chunk header (8).
  Put(out, static_cast<uint32_t>(36 + padded), 4);
  PutId(out, "WAVE");
  PutId(out, "fmt ");
  Put(out, 16, 4);
  Put(out, kFormatPcm, 2);
  Put(out, static_cast<uint32_t>(wave.Channels), 2);
  Put(out, static_cast<uint32_t>(wave.SampleRate), 4);
  // Byte rate: 22050 samples a second at 4 bytes a frame gives 88200.
  Put(out, static_cast<uint32_t>(wave.SampleRate) * blockAlign, 4);
  Put(out, blockAlign, 2);
  Put(out, static_cast<uint32_t>(wave.BitsPerSample), 2);
  PutId(out, "data");
  // The data size is the unpadded count. The pad byte follows but is not counted.
  Put(out, static_cast<uint32_t>(wave.Samples.size()), 4);
  out.insert(out.end(), wave.Samples.begin(), wave.Samples.end());
  if (wave.Samples.size() & 1) out.push_back(0);
  return true;
}

bool DecodeWave(std::span<const uint8_t> data, WaveData& out, std::string& error) {
  if (data.size() < 12 || std::memcmp(data.data(), "RIFF", 4) != 0 ||
      std::memcmp(data.data() + 8, "WAVE", 4) != 0) {
    error = "not a RIFF WAVE file";
    return false;
  }
  // The chunks end where the RIFF size says, or at the end of the data if that is sooner.
  const size_t end = std::min<size_t>(data.size(), size_t{Get(data.data() + 4, 4)} + 8);
  const uint8_t* format = nullptr;
  size_t formatSize = 0;
  const uint8_t* samples = nullptr;
  size_t sampleBytes = 0;
  size_t pos = 12;
  // Each chunk starts with an 8-byte header: a 4-character id and a little-endian size.
  while (pos + 8 <= end) {
    const uint8_t* id = data.data() + pos;
    const size_t size = Get(id + 4, 4);
    pos += 8;
    // Comparing against end - pos avoids overflow in pos + size for a huge size field.
    if (size > end - pos) {
      error = "the \"" + std::string(reinterpret_cast<const char*>(id), 4) +
              "\" chunk runs past the end of the file";
      return false;
    }
    // Only the first chunk of each kind is used; later duplicates are skipped.
    if (std::memcmp(id, "fmt ", 4) == 0 && !format) {
      format = data.data() + pos;
      formatSize = size;
    } else if (std::memcmp(id, "data", 4) == 0 && !samples) {
      samples = data.data() + pos;
      sampleBytes = size;
    }
    // An odd-sized chunk is followed by one pad byte, which is skipped too.
    pos += size + (size & 1);
  }
  if (!format) {
    error = "the wave has no \"fmt \" chunk";
    return false;
  }
  if (!samples) {
    error = "the wave has no \"data\" chunk";
    return false;
  }
  if (formatSize < 16) {
    error = "the \"fmt \" chunk is too short";
    return false;
  }
  const uint16_t tag = static_cast<uint16_t>(Get(format, 2));
  // Extensible files count as PCM only when the chunk is at least 40 bytes, the sub-format's first
  // two bytes (offset 24) hold the PCM tag, and its remaining 14 bytes match kPcmSubFormatTail.
  const bool extensiblePcm = tag == kFormatExtensible && formatSize >= 40 &&
                             Get(format + 24, 2) == kFormatPcm &&
                             std::memcmp(format + 26, kPcmSubFormatTail, 14) == 0;
  if (tag != kFormatPcm && !extensiblePcm) {
    error = "the wave is not PCM (format " + std::to_string(tag) + ")";
    return false;
  }
  // Field offsets within "fmt ": tag 0, channels 2, rate 4, bits 14.
  const int32_t channels = static_cast<int32_t>(Get(format + 2, 2));
  const uint32_t rate = Get(format + 4, 4);
  const int32_t bits = static_cast<int32_t>(Get(format + 14, 2));
  if (!ValidFormat(rate, channels, bits, error)) return false;
  const size_t blockAlign = static_cast<size_t>(channels * bits / 8);
  out.SampleRate = static_cast<int32_t>(rate);
  out.Channels = channels;
  out.BitsPerSample = bits;
  // A trailing partial frame is dropped: 1003 bytes at 4 bytes a frame keeps 1000.
  out.Samples.assign(samples, samples + (sampleBytes - sampleBytes % blockAlign));
  return true;
}

}  // namespace velbrix
