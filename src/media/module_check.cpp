/*
 * Checks a song file in the extended-module format before use, without decoding any sound.
 * CheckModule walks the bytes once in file order: the fixed header, the order list, each pattern's
 * packed cells, then each instrument with its sample headers and data. At the first value out of
 * range it throws GameError naming the file, the part and a byte offset. ModuleReader is the one
 * bounds-checked cursor shared by every step. Each block is left by seeking back to its start and
 * skipping its declared size, so unread extra bytes are passed over; CheckSongFile loads the file,
 * tolerating its absence.
 */
#include "media/module_check.h"

#include <cstring>
#include <vector>

#include "core/errors.h"
#include "core/paths.h"
#include "core/printable.h"
#include "core/regular_file.h"
#include "platform/platform.h"

namespace velbrix {

namespace {

// sizeof counts the terminating zero, hence the minus one: the signature is compared as 17 bytes.
constexpr char kSignature[] = "Extended Module: ";
constexpr size_t kSignatureSize = sizeof kSignature - 1;
// Stored little-endian at offset 58, so the bytes read 04 01.
constexpr uint32_t kVersion = 0x0104;
constexpr uint32_t kMaxChannels = 32;
constexpr uint32_t kMaxPatterns = 256;
constexpr uint32_t kMaxInstruments = 128;
constexpr uint32_t kMaxSamples = 16;
constexpr uint32_t kMaxRows = 256;
constexpr uint32_t kMaxEnvelopePoints = 12;
// Highest note value accepted; 0, meaning a cell without a note, also passes.
constexpr uint8_t kLastNote = 97;  // key off

// Reads little-endian values, each checked against the bytes left.
class ModuleReader {
 public:
  // file_ is held by reference, so the name passed in must outlive the reader.
  ModuleReader(std::span<const uint8_t> data, const std::string& file) : data_(data), file_(file) {}

  [[noreturn]] void Fail(const std::string& what, size_t at) const {
    throw GameError("Damaged file \"" + file_ + "\": " + Printable(what) + " (at byte " +
                    std::to_string(at) + ")");
  }
  [[noreturn]] void Fail(const std::string& what) const { Fail(what, pos_); }

  size_t Position() const { return pos_; }
  size_t Left() const { return data_.size() - pos_; }
  // Moves to `to`, which must lie inside the data.
  void Seek(size_t to, const std::string& what) {
    // to may equal data_.size(), the very end, where any later read fails.
    if (to > data_.size()) Fail(what + " runs past the end of the data");
    pos_ = to;
  }
  // Takes a 64-bit count so an instrument's summed sample lengths reach the check without
  // truncation.
  void Skip(uint64_t count, const std::string& what) {
    if (count > Left()) Fail(what + " runs past the end of the data");
    pos_ += static_cast<size_t>(count);
  }
  uint32_t U8(const std::string& what) { return Read(1, what); }
  uint32_t U16(const std::string& what) { return Read(2, what); }
  uint32_t U32(const std::string& what) { return Read(4, what); }

 private:
  // Built from the highest byte down, so bytes 04 01 give 0x0104.
  uint32_t Read(int size, const std::string& what) {
    if (static_cast<size_t>(size) > Left()) Fail("the data ends inside " + what);
    uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
      value = (value << 8) | data_[pos_ + static_cast<size_t>(i)];
    pos_ += static_cast<size_t>(size);
    return value;
  }

  std::span<const uint8_t> data_;
  const std::string& file_;
  size_t pos_ = 0;
};

// The packed cells of one pattern: each is a flag byte (high bit set) followed by the fields it
// names, or five plain bytes. They must fill the pattern exactly.
void CheckPatternData(ModuleReader& in, size_t end, uint32_t cells, uint32_t instruments,
                      const std::string& where) {
  for (uint32_t cell = 0; cell < cells; ++cell) {
    if (in.Position() >= end) in.Fail(where + " ends after " + std::to_string(cell) + " cells");
    const size_t at = in.Position();
    const uint32_t first = in.U8(where);
    // Plain: the first byte was the note and the four other fields follow.
    uint32_t fields = 0x1E;
    uint32_t note = first;
    // A set high bit marks the packed form: its low five bits say which of note, instrument and
    // three more bytes follow. 0x83 brings a note byte and an instrument byte; a plain cell
    // starting 0x31 has note 0x31 and four more bytes.
    if (first & 0x80) {
      fields = first & 0x1F;
      note = 0;
    }
    for (uint32_t bit = 0x01; bit <= 0x10; bit <<= 1) {
      if (!(fields & bit)) continue;
      // Each field byte must lie before the pattern's end, not merely inside the file.
      if (in.Position() >= end) in.Fail(where + " has a cell past its end", at);
      const uint32_t value = in.U8(where);
      if (bit == 0x01) note = value;
      // Instruments are numbered from 1, so a value equal to the count passes, and 0, for none,
      // passes too.
      if (bit == 0x02 && value > instruments) {
        in.Fail(where + " uses missing instrument " + std::to_string(value), at);
      }
    }
    if (note > kLastNote) in.Fail(where + " has note " + std::to_string(note), at);
  }
  if (in.Position() != end) in.Fail(where + " holds more data than its cells", in.Position());
}

}  // namespace

void CheckModule(std::span<const uint8_t> bytes, const std::string& fileName) {
  ModuleReader in(bytes, fileName);
  if (bytes.size() < kSignatureSize || std::memcmp(bytes.data(), kSignature, kSignatureSize) != 0) {
    in.Fail("no \"Extended Module\" signature", 0);
  }
  // Offset 37 must hold 0x1A and offset 58 the version; Seek fails when the file is too short to
  // reach either.
  in.Seek(37, "the module header");
  if (in.U8("the module header") != 0x1A) in.Fail("the module header is broken", 37);
  in.Seek(58, "the module header");
  const uint32_t version = in.U16("the format version");
  if (version != kVersion) in.Fail("format version " + std::to_string(version) + " is unknown", 58);

  // The header size counts from here, offset 60, and includes its own four bytes.
  const size_t headerStart = in.Position();
  const uint32_t headerSize = in.U32("the module header");
  const uint32_t songLength = in.U16("the module header");
  const uint32_t restart = in.U16("the module header");
  const uint32_t channels = in.U16("the module header");
  const uint32_t patterns = in.U16("the module header");
  const uint32_t instruments = in.U16("the module header");
  in.U16("the module header");  // flags
  const uint32_t tempo = in.U16("the module header");
  const uint32_t bpm = in.U16("the module header");
  // The twenty bytes of fields from the size through BPM come first and the order list follows
  // directly, so the declared size must cover both; 256 entries need at least 276.
  if (headerSize < 20 + songLength) in.Fail("the module header is too short", headerStart);
  // Each failure offset points at its field: song length at +4, channels +8, patterns +10,
  // instruments +12, tempo +16.
  if (songLength < 1 || songLength > 256) {
    in.Fail("an order list of " + std::to_string(songLength) + " entries", headerStart + 4);
  }
  if (restart >= songLength) in.Fail("the restart position is past the order list", headerStart);
  if (channels < 1 || channels > kMaxChannels) {
    in.Fail(std::to_string(channels) + " channels", headerStart + 8);
  }
  if (patterns > kMaxPatterns) in.Fail(std::to_string(patterns) + " patterns", headerStart + 10);
  if (instruments > kMaxInstruments) {
    in.Fail(std::to_string(instruments) + " instruments", headerStart + 12);
  }
  if (tempo < 1 || tempo > 31 || bpm < 32 || bpm > 255) {
    in.Fail("a tempo of " + std::to_string(tempo) + " at " + std::to_string(bpm) + " BPM",
            headerStart + 16);
  }
  // The order list begins right after BPM, at headerStart + 20. Each entry must name an existing
  // pattern, so a module with no patterns fails here, since at least one entry is required.
  for (uint32_t i = 0; i < songLength; ++i) {
    const size_t at = in.Position();
    const uint32_t pattern = in.U8("the order list");
    if (pattern >= patterns) {
      in.Fail(
          "order entry " + std::to_string(i) + " names missing pattern " + std::to_string(pattern),
          at);
    }
  }
  // Returning to the start and skipping the declared size passes any extra header bytes after the
  // order list.
  in.Seek(headerStart, "the module header");
  in.Skip(headerSize, "the module header");

  for (uint32_t p = 0; p < patterns; ++p) {
    const std::string where = "pattern " + std::to_string(p);
    const size_t start = in.Position();
    const uint32_t length = in.U32(where);
    const uint32_t packing = in.U8(where);
    const uint32_t rows = in.U16(where);
    const uint32_t packedSize = in.U16(where);
    // 9 covers the header's own fields: length 4, packing 1, rows 2, packed size 2. length counts
    // from the pattern's start, so the skip below passes any extra header bytes.
    if (length < 9 || packing != 0 || rows < 1 || rows > kMaxRows) {
      in.Fail(where + " has a broken header", start);
    }
    in.Seek(start, where);
    in.Skip(length, where + "'s header");
    // A packed size of 0 is an empty pattern, where no cells and no data may follow. Otherwise
    // each row holds one cell per channel, so 64 rows of 8 channels need 512 cells.
    if (packedSize > in.Left()) in.Fail(where + " runs past the end of the data");
    CheckPatternData(in, in.Position() + packedSize, packedSize == 0 ? 0 : rows * channels,
                     instruments, where);
  }

  // Numbered from 1, to match the instrument numbers the patterns were checked against.
  for (uint32_t i = 1; i <= instruments; ++i) {
    const std::string where = "instrument " + std::to_string(i);
    const size_t start = in.Position();
    const uint32_t size = in.U32(where);
    in.Skip(22, where);  // name
    in.U8(where);        // type
    const uint32_t samples = in.U16(where);
    // 29 covers the size, name, type and sample count read so far.
    if (size < 29 || samples > kMaxSamples) in.Fail(where + " has a broken header", start);
    uint32_t sampleHeaderSize = 0;
    if (samples > 0) {
      // Sample header size, the note-to-sample map, two envelopes of twelve points and their
      // point counts.
      if (size < 33 + 96 + 96 + 2) in.Fail(where + " has a broken header", start);
      sampleHeaderSize = in.U32(where);
      // Every sample header below is skipped by this size. Its fields take 15 bytes, so 40 leaves
      // room for them.
      if (sampleHeaderSize < 40) in.Fail(where + " has broken sample headers", start);
      // Each of the 96 map entries must name an existing sample.
      for (int note = 0; note < 96; ++note) {
        if (in.U8(where) >= samples) in.Fail(where + " maps a note to a missing sample");
      }
      in.Skip(96, where);  // envelope points
      const uint32_t volumePoints = in.U8(where);
      const uint32_t panningPoints = in.U8(where);
      if (volumePoints > kMaxEnvelopePoints || panningPoints > kMaxEnvelopePoints) {
        in.Fail(where + " has too many envelope points");
      }
    }
    // The declared instrument size decides where its sample headers begin.
    in.Seek(start, where);
    in.Skip(size, where + "'s header");
    uint64_t dataBytes = 0;
    // All of an instrument's sample headers come first, then all their data, so the lengths are
    // summed and skipped together after the loop.
    for (uint32_t s = 0; s < samples; ++s) {
      const std::string sample = where + " sample " + std::to_string(s);
      const size_t sampleStart = in.Position();
      const uint32_t length = in.U32(sample);
      const uint32_t loopStart = in.U32(sample);
      const uint32_t loopLength = in.U32(sample);
      const uint32_t volume = in.U8(sample);
      in.U8(sample);  // fine tune
      const uint32_t type = in.U8(sample);
      // Bit 0x10 marks 16-bit data, whose byte length must be even. The low two bits give the loop
      // kind, and 3 is rejected.
      const bool sixteenBits = (type & 0x10) != 0;
      const uint32_t loop = type & 0x03;
      if (volume > 64 || loop == 3 || (sixteenBits && (length % 2) != 0)) {
        in.Fail(sample + " has a broken header", sampleStart);
      }
      // loopStart is checked first, so the subtraction cannot wrap: length 1000, loopStart 900 and
      // loopLength 200 fails, since 200 > 100.
      if (loop != 0 && (loopStart > length || loopLength > length - loopStart)) {
        in.Fail(sample + " loops past its end", sampleStart);
      }
      in.Seek(sampleStart, sample);
      in.Skip(sampleHeaderSize, sample + "'s header");
      dataBytes += length;
    }
    // Fails when the data of all samples together runs past the file.
    in.Skip(dataBytes, where + "'s sample data");
  }
}

void CheckSongFile(const std::string& path) {
  const std::string native = NativePath(path);
  // A missing song is no error; anything else at its path must be a song, and is read only when
  // it is a regular file.
  if (RegularFile(native).Missing()) return;
  // The lambda checks the head bytes it is given for the signature and fails at offset 0 when they
  // do not match.
  const std::vector<uint8_t> bytes = ReadDataFile(
      native, kMaxSongFileSize, "a song", kSignatureSize, [&native](std::span<const uint8_t> head) {
        if (head.size() < kSignatureSize ||
            std::memcmp(head.data(), kSignature, kSignatureSize) != 0) {
          ModuleReader(head, native).Fail("no \"Extended Module\" signature", 0);
        }
      });
  // The full check repeats the signature test on the whole buffer, so it holds for callers that
  // pass bytes directly too.
  CheckModule(bytes, native);
}

}  // namespace velbrix
