/*
 * Serialises an XmModule into XM bytes. WriteXm first runs CheckModule over the whole module, so a
 * bad module throws before any bytes are produced. It then writes the header, a 256-entry order
 * table, each pattern in packed form, and each instrument. Each instrument is a padded header,
 * then one header per sample, then every sample's delta-coded data. ByteWriter gathers all output
 * little-endian, and each pattern is packed into its own ByteWriter first so its length can be
 * checked and written ahead of it.
 */
#include "media/xm_writer.h"

#include <stdexcept>

namespace velbrix {

namespace {

// 276 covers the size field (4), eight 16-bit fields (16) and the order table (256). It follows
// the 60 bytes of id text, name, 0x1A, tracker name and version.
constexpr uint32_t kHeaderSize = 276;  // counted from the header-size field itself
constexpr uint32_t kPatternHeaderSize = 9;
// WriteInstrument pads each instrument header with zeros up to this size.
constexpr uint32_t kInstrumentHeaderSize = 263;
// 40 = three 32-bit lengths (12) + six single bytes (6) + the 22-byte name.
constexpr uint32_t kSampleHeaderSize = 40;

// Appends values little-endian: U32(0x01020304) yields 04 03 02 01.
class ByteWriter {
 public:
  void U8(uint32_t v) { bytes_.push_back(static_cast<uint8_t>(v)); }
  void U16(uint32_t v) {
    U8(v & 0xFF);
    U8((v >> 8) & 0xFF);
  }
  void U32(uint32_t v) {
    U16(v & 0xFFFF);
    U16(v >> 16);
  }
  // Text padded with zeros to its field width.
  void Text(const std::string& s, size_t width) {
    // Always writes exactly `width` bytes. Longer strings would be cut, but CheckName rejects
    // those beforehand.
    for (size_t i = 0; i < width; ++i)
      U8(i < s.size() ? static_cast<uint8_t>(s[i]) : 0);
  }
  void Zeros(size_t n) { bytes_.insert(bytes_.end(), n, 0); }
  void Append(const std::vector<uint8_t>& more) {
    bytes_.insert(bytes_.end(), more.begin(), more.end());
  }
  size_t Size() const { return bytes_.size(); }
  // Moves the bytes out, so the writer should not be used afterwards.
  std::vector<uint8_t> Take() { return std::move(bytes_); }

 private:
  std::vector<uint8_t> bytes_;
};

// Every rejection throws std::invalid_argument, with "XM module: " before the reason.
[[noreturn]] void Fail(const std::string& reason) {
  throw std::invalid_argument("XM module: " + reason);
}

void CheckName(const std::string& what, const std::string& name, size_t width) {
  if (name.size() > width)
    Fail(what + " \"" + name + "\" is longer than " + std::to_string(width) + " characters");
}

void CheckModule(const XmModule& m) {
  CheckName("song name", m.Name, 20);
  CheckName("tracker name", m.Tracker, 20);
  if (m.Channels < 1 || m.Channels > 32)
    Fail("channel count " + std::to_string(m.Channels) + " is outside 1..32");
  if (m.Tempo < 1 || m.Tempo > 31) Fail("tempo " + std::to_string(m.Tempo) + " is outside 1..31");
  if (m.Bpm < 32 || m.Bpm > 255) Fail("BPM " + std::to_string(m.Bpm) + " is outside 32..255");
  if (m.Orders.empty() || m.Orders.size() > 256) Fail("the order list needs 1..256 entries");
  // The restart position must index an existing order entry.
  if (m.RestartPosition < 0 || m.RestartPosition >= static_cast<int>(m.Orders.size()))
    Fail("restart position " + std::to_string(m.RestartPosition) + " is past the order list");
  if (m.Patterns.empty() || m.Patterns.size() > 256) Fail("the song needs 1..256 patterns");
  for (size_t i = 0; i < m.Orders.size(); ++i) {
    // Order entries are 0-based pattern indices.
    if (m.Orders[i] >= m.Patterns.size())
      Fail("order entry " + std::to_string(i) + " names missing pattern " +
           std::to_string(m.Orders[i]));
  }
  for (size_t p = 0; p < m.Patterns.size(); ++p) {
    const XmPattern& pattern = m.Patterns[p];
    const std::string where = "pattern " + std::to_string(p);
    if (pattern.Rows < 1 || pattern.Rows > 256) Fail(where + " needs 1..256 rows");
    // For example, 64 rows by 8 channels need exactly 512 cells.
    if (pattern.Cells.size() != static_cast<size_t>(pattern.Rows) * m.Channels)
      Fail(where + " holds " + std::to_string(pattern.Cells.size()) + " cells instead of " +
           std::to_string(pattern.Rows * m.Channels));
    for (const XmCell& c : pattern.Cells) {
      if (c.Note > kXmKeyOff) Fail(where + " has note " + std::to_string(c.Note));
      // Instrument numbers are 1-based with 0 meaning none, so a value equal to the instrument
      // count is allowed.
      if (c.Instrument > m.Instruments.size())
        Fail(where + " uses missing instrument " + std::to_string(c.Instrument));
    }
  }
  if (m.Instruments.size() > 128) Fail("more than 128 instruments");
  for (size_t i = 0; i < m.Instruments.size(); ++i) {
    const XmInstrument& ins = m.Instruments[i];
    const std::string where = "instrument " + std::to_string(i + 1);
    CheckName(where + " name", ins.Name, 22);
    if (ins.Samples.size() > 16) Fail(where + " has more than 16 samples");
    for (uint8_t s : ins.NoteSample) {
      // With no samples, the note map is not checked.
      if (!ins.Samples.empty() && s >= ins.Samples.size())
        Fail(where + " maps a note to missing sample " + std::to_string(s));
    }
    const auto& env = ins.VolumeEnvelope;
    if (env.size() > 12) Fail(where + " has more than 12 envelope points");
    for (size_t k = 0; k < env.size(); ++k) {
      if (env[k].Value > 64) Fail(where + " has an envelope value above 64");
      if (k > 0 && env[k].Tick <= env[k - 1].Tick)
        Fail(where + " has envelope ticks that do not increase");
    }
    const int points = static_cast<int>(env.size());
    // -1 (no sustain) always passes, since it is below any point count.
    if (ins.VolumeSustain >= points) Fail(where + " sustains on a missing envelope point");
    // Start and end must both be -1 or both be set, with end inside the envelope and start not
    // after end.
    if ((ins.VolumeLoopStart >= 0) != (ins.VolumeLoopEnd >= 0) || ins.VolumeLoopEnd >= points ||
        ins.VolumeLoopStart > ins.VolumeLoopEnd)
      Fail(where + " has a broken envelope loop");
    for (size_t s = 0; s < ins.Samples.size(); ++s) {
      const XmSample& sample = ins.Samples[s];
      const std::string swhere = where + " sample " + std::to_string(s);
      CheckName(swhere + " name", sample.Name, 22);
      if (sample.Volume > 64) Fail(swhere + " has volume above 64");
      // The byte length (samples x 2) must stay at or below 0x7FFFFFFF.
      if (sample.Data.size() > 0x7FFFFFFF / 2) Fail(swhere + " is too long");
      // The check works in samples and subtracts rather than adds, so a huge LoopLength cannot
      // overflow the sum.
      if (sample.LoopLength > 0 && (sample.LoopStart >= sample.Data.size() ||
                                    sample.LoopLength > sample.Data.size() - sample.LoopStart))
        Fail(swhere + " loops past its end");
    }
  }
}

// One cell, packed: a flag byte says which fields follow unless all five are present, in which
// case the plain five bytes are shorter.
void PackCell(const XmCell& c, ByteWriter& out) {
  // Example: a cell with only a note yields 0x81 and the note, 2 bytes instead of 5. An empty cell
  // yields the single byte 0x80.
  uint8_t flags = 0;
  if (c.Note) flags |= 0x01;
  if (c.Instrument) flags |= 0x02;
  if (c.Volume) flags |= 0x04;
  if (c.Effect) flags |= 0x08;
  if (c.EffectParam) flags |= 0x10;
  if (flags == 0x1F) {
    out.U8(c.Note);
    out.U8(c.Instrument);
    out.U8(c.Volume);
    out.U8(c.Effect);
    out.U8(c.EffectParam);
    return;
  }
  out.U8(0x80 | flags);
  if (c.Note) out.U8(c.Note);
  if (c.Instrument) out.U8(c.Instrument);
  if (c.Volume) out.U8(c.Volume);
  if (c.Effect) out.U8(c.Effect);
  if (c.EffectParam) out.U8(c.EffectParam);
}

void WritePattern(const XmPattern& pattern, size_t index, ByteWriter& out) {
  ByteWriter packed;
  for (const XmCell& c : pattern.Cells)
    PackCell(c, packed);
  // The packed size goes into a 16-bit field.
  if (packed.Size() > 0xFFFF)
    Fail("pattern " + std::to_string(index) + " packs into more than 65535 bytes");
  // 9 = length field (4) + packing type (1) + rows (2) + packed size (2).
  out.U32(kPatternHeaderSize);
  out.U8(0);  // packing type
  out.U16(pattern.Rows);
  out.U16(static_cast<uint32_t>(packed.Size()));
  out.Append(packed.Take());
}

void WriteInstrument(const XmInstrument& ins, ByteWriter& out) {
  // The start offset lets the reserved padding fill the header to exactly 263 bytes.
  const size_t start = out.Size();
  out.U32(kInstrumentHeaderSize);
  out.Text(ins.Name, 22);
  out.U8(0);  // type
  out.U16(static_cast<uint32_t>(ins.Samples.size()));
  // The sample header size is written even for an instrument without samples.
  out.U32(kSampleHeaderSize);
  for (uint8_t s : ins.NoteSample)
    out.U8(s);
  // Always 12 point slots of 4 bytes, unused ones zeroed: 48 bytes, matching the zeroed panning
  // envelope.
  for (size_t k = 0; k < 12; ++k) {
    const bool used = k < ins.VolumeEnvelope.size();
    out.U16(used ? ins.VolumeEnvelope[k].Tick : 0);
    out.U16(used ? ins.VolumeEnvelope[k].Value : 0);
  }
  out.Zeros(48);  // panning envelope
  out.U8(static_cast<uint32_t>(ins.VolumeEnvelope.size()));
  out.U8(0);  // panning envelope points
  // -1 is written as 0. Whether sustain and loop apply is carried by volumeType.
  out.U8(ins.VolumeSustain >= 0 ? ins.VolumeSustain : 0);
  out.U8(ins.VolumeLoopStart >= 0 ? ins.VolumeLoopStart : 0);
  out.U8(ins.VolumeLoopEnd >= 0 ? ins.VolumeLoopEnd : 0);
  out.Zeros(3);  // panning sustain and loop
  // Bit 0 turns the envelope on, bit 1 sustain, bit 2 loop. None is set for an empty envelope.
  uint8_t volumeType = 0;
  if (!ins.VolumeEnvelope.empty()) {
    volumeType |= 0x01;
    if (ins.VolumeSustain >= 0) volumeType |= 0x02;
    if (ins.VolumeLoopStart >= 0) volumeType |= 0x04;
  }
  out.U8(volumeType);
  out.U8(0);  // panning envelope off
  out.U8(ins.VibratoType);
  out.U8(ins.VibratoSweep);
  out.U8(ins.VibratoDepth);
  out.U8(ins.VibratoRate);
  out.U16(ins.FadeOut);
  // The fields written above add up to 241 bytes, so 22 reserved zeros follow.
  out.Zeros(kInstrumentHeaderSize - (out.Size() - start));  // reserved

  for (const XmSample& s : ins.Samples) {
    // Lengths and loop positions are stored in bytes, twice the sample counts, since data is
    // 16-bit. The loop start is 0 when there is no loop.
    out.U32(static_cast<uint32_t>(s.Data.size() * 2));
    out.U32(s.LoopLength ? s.LoopStart * 2 : 0);
    out.U32(s.LoopLength * 2);
    out.U8(s.Volume);
    out.U8(static_cast<uint8_t>(s.FineTune));
    // Loop kind 1 is forward and 2 is ping-pong.
    out.U8(0x10 | (s.LoopLength ? (s.PingPong ? 2 : 1) : 0));  // 16-bit, loop kind
    out.U8(s.Panning);
    out.U8(static_cast<uint8_t>(s.RelativeNote));
    out.U8(0);  // plain delta coding
    out.Text(s.Name, 22);
  }
  // All sample data follows all the sample headers, in the same order.
  for (const XmSample& s : ins.Samples) {
    // Each value is stored as its difference from the previous one, wrapping at 16 bits.
    uint16_t previous = 0;
    for (int16_t v : s.Data) {
      const uint16_t u = static_cast<uint16_t>(v);
      // Example: samples 100 then 90 are stored as 100 then 0xFFF6, which is -10 in 16 bits.
      out.U16(static_cast<uint16_t>(u - previous));
      previous = u;
    }
  }
}

}  // namespace

std::vector<uint8_t> WriteXm(const XmModule& m) {
  CheckModule(m);
  ByteWriter out;
  out.Text("Extended Module: ", 17);
  out.Text(m.Name, 20);
  out.U8(0x1A);
  out.Text(m.Tracker, 20);
  out.U16(0x0104);
  out.U32(kHeaderSize);
  out.U16(static_cast<uint32_t>(m.Orders.size()));
  out.U16(m.RestartPosition);
  out.U16(m.Channels);
  out.U16(static_cast<uint32_t>(m.Patterns.size()));
  out.U16(static_cast<uint32_t>(m.Instruments.size()));
  out.U16(m.LinearFrequencies ? 1 : 0);
  out.U16(m.Tempo);
  out.U16(m.Bpm);
  // The table is always 256 bytes; entries past the order list are zero.
  for (size_t i = 0; i < 256; ++i)
    out.U8(i < m.Orders.size() ? m.Orders[i] : 0);
  for (size_t p = 0; p < m.Patterns.size(); ++p)
    WritePattern(m.Patterns[p], p, out);
  for (const XmInstrument& ins : m.Instruments)
    WriteInstrument(ins, out);
  return out.Take();
}

}  // namespace velbrix
