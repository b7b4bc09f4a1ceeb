/*
 * Builds small modules in memory, turns them into bytes with WriteXm and checks the result two
 * ways: by reading fields back at fixed offsets with little-endian helpers, and by loading the
 * bytes into libopenmpt and listening to what it plays. SmallModule gives each test a valid
 * starting point that the cases change one field at a time; rejected modules must throw
 * std::invalid_argument whose message names the broken part.
 */
#include "media/xm_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <libopenmpt/libopenmpt.hpp>
#include <stdexcept>
#include <string>
#include <vector>

namespace velbrix {
namespace {

// Holds only while the header-size field at offset 60 reads 276, as the header test checks; the
// 256-byte order table runs from offset 80 up to here.
constexpr size_t kFirstPattern = 336;  // 60 bytes of header start + 276 bytes of header

// Little-endian; at() throws std::out_of_range past the end, so output that is too short fails the
// test rather than reading beyond it.
uint32_t U16At(const std::vector<uint8_t>& b, size_t at) {
  return b.at(at) | (b.at(at + 1) << 8);
}
uint32_t U32At(const std::vector<uint8_t>& b, size_t at) {
  return U16At(b, at) | (U16At(b, at + 2) << 16);
}
std::string TextAt(const std::vector<uint8_t>& b, size_t at, size_t n) {
  return std::string(b.begin() + at, b.begin() + at + n);
}

// A square wave of 19 samples a cycle: 8363 / 19 = 440.2 Hz on C-4.
XmSample SquareSample() {
  XmSample s;
  s.Name = "square";
  // Nine high samples and ten low per cycle, 40 cycles, 760 samples; the loop covers all of them
  // so the note lasts as long as the key is held.
  for (int i = 0; i < 19 * 40; ++i)
    s.Data.push_back((i % 19) < 9 ? 12000 : -12000);
  s.LoopStart = 0;
  s.LoopLength = static_cast<uint32_t>(s.Data.size());
  return s;
}

XmPattern EmptyPattern(int rows, int channels) {
  XmPattern p;
  p.Rows = rows;
  // Cells are rows times channels, each left in the default state that the packing test writes as
  // the single byte 0x80.
  p.Cells.resize(static_cast<size_t>(rows) * channels);
  return p;
}

// Two channels, two patterns of 16 rows played as orders 0, 1; one looped square instrument.
XmModule SmallModule() {
  XmModule m;
  m.Name = "Small";
  m.Channels = 2;
  m.Tempo = 6;
  m.Bpm = 125;
  XmInstrument ins;
  ins.Name = "Square";
  ins.Samples.push_back(SquareSample());
  m.Instruments.push_back(ins);
  m.Patterns = {EmptyPattern(16, 2), EmptyPattern(16, 2)};
  m.Orders = {0, 1};
  return m;
}

TEST(XmWriter, HeaderCarriesTheSongLayout) {
  XmModule m = SmallModule();
  m.Name = "Header Test";
  m.Tracker = "Maker";
  m.Channels = 3;
  m.Tempo = 5;
  m.Bpm = 140;
  m.Patterns = {EmptyPattern(16, 3), EmptyPattern(32, 3)};
  // Written at offsets 80 to 82 as 1, 0, 1; restart position 1 points at the second of the three
  // entries.
  m.Orders = {1, 0, 1};
  m.RestartPosition = 1;
  const std::vector<uint8_t> b = WriteXm(m);

  EXPECT_EQ(TextAt(b, 0, 17), "Extended Module: ");
  // Eleven characters then nine zero bytes fill the 20-byte field.
  EXPECT_EQ(TextAt(b, 17, 20), std::string("Header Test") + std::string(9, '\0'));
  EXPECT_EQ(b[37], 0x1A);
  EXPECT_EQ(TextAt(b, 38, 20), std::string("Maker") + std::string(15, '\0'));
  EXPECT_EQ(U16At(b, 58), 0x0104u);
  EXPECT_EQ(U32At(b, 60), 276u);
  EXPECT_EQ(U16At(b, 64), 3u);    // song length
  EXPECT_EQ(U16At(b, 66), 1u);    // restart position
  EXPECT_EQ(U16At(b, 68), 3u);    // channels
  EXPECT_EQ(U16At(b, 70), 2u);    // patterns
  EXPECT_EQ(U16At(b, 72), 1u);    // instruments
  EXPECT_EQ(U16At(b, 74), 1u);    // linear frequency table
  EXPECT_EQ(U16At(b, 76), 5u);    // ticks per row
  EXPECT_EQ(U16At(b, 78), 140u);  // BPM
  EXPECT_EQ(b[80], 1);
  EXPECT_EQ(b[81], 0);
  EXPECT_EQ(b[82], 1);
  // Unused order slots must be zero; the message gives the slot counted from offset 80.
  for (size_t i = 83; i < kFirstPattern; ++i)
    ASSERT_EQ(b[i], 0) << "order table byte " << i - 80;

  // The first pattern: header length 9, packing 0, 16 rows, 48 empty cells of one byte each.
  EXPECT_EQ(U32At(b, kFirstPattern), 9u);
  EXPECT_EQ(b[kFirstPattern + 4], 0);
  EXPECT_EQ(U16At(b, kFirstPattern + 5), 16u);
  // 16 rows times 3 channels is 48 cells, each packed as one 0x80 byte.
  EXPECT_EQ(U16At(b, kFirstPattern + 7), 48u);
  // The second pattern follows right after.
  const size_t second = kFirstPattern + 9 + 48;
  EXPECT_EQ(U16At(b, second + 5), 32u);
}

TEST(XmWriter, PacksCellsIntoTheShortestForm) {
  struct Case {
    const char* what;
    XmCell cell;
    std::vector<uint8_t> bytes;
  };
  // A first byte with bit 0x80 set says which fields follow: 0x01 note, 0x02 instrument, 0x04
  // volume, 0x08 effect, 0x10 parameter, so instrument plus parameter gives 0x92. With all five
  // present a flag byte would make six, so the plain five are written; key-off is note 97.
  const Case cases[] = {
      {"empty", {}, {0x80}},
      {"note only", {49, 0, 0, 0, 0}, {0x81, 49}},
      {"key off", {kXmKeyOff, 0, 0, 0, 0}, {0x81, 97}},
      {"note and instrument", {61, 1, 0, 0, 0}, {0x83, 61, 1}},
      {"volume only", {0, 0, 0x30, 0, 0}, {0x84, 0x30}},
      {"effect without parameter", {0, 0, 0, 0x0F, 0}, {0x88, 0x0F}},
      {"instrument and parameter", {0, 1, 0, 0, 0x20}, {0x92, 1, 0x20}},
      {"all but the note", {0, 1, 0x40, 8, 0x80}, {0x9E, 1, 0x40, 8, 0x80}},
      {"all five fields", {49, 1, 0x50, 0x0C, 0x20}, {49, 1, 0x50, 0x0C, 0x20}},
  };
  for (const Case& c : cases) {
    XmModule m = SmallModule();
    m.Channels = 1;
    m.Patterns = {EmptyPattern(1, 1)};
    m.Patterns[0].Cells[0] = c.cell;
    m.Orders = {0};
    const std::vector<uint8_t> b = WriteXm(m);
    ASSERT_EQ(U16At(b, kFirstPattern + 7), c.bytes.size()) << c.what;
    EXPECT_EQ(std::vector<uint8_t>(b.begin() + kFirstPattern + 9,
                                   b.begin() + kFirstPattern + 9 + c.bytes.size()),
              c.bytes)
        << c.what;
  }
}

TEST(XmWriter, WritesInstrumentsWithDeltaCodedSamples) {
  XmModule m = SmallModule();
  m.Patterns = {EmptyPattern(1, 2)};
  m.Orders = {0};
  XmInstrument& ins = m.Instruments[0];
  ins.Name = "Lead";
  ins.VolumeEnvelope = {{0, 0}, {4, 64}, {20, 32}};
  ins.VolumeSustain = 1;
  ins.FadeOut = 700;
  ins.VibratoDepth = 3;
  // Maps the top note to the second sample; every other note stays on sample 0.
  ins.NoteSample[95] = 1;
  XmSample& s = ins.Samples[0];
  s.Data = {0, 100, -100, 32767, -32768, 5};
  s.LoopStart = 2;
  s.LoopLength = 3;
  s.PingPong = true;
  s.Volume = 40;
  s.FineTune = -20;
  s.RelativeNote = 12;
  s.Panning = 200;
  XmSample plain;
  plain.Name = "plain";
  plain.Data = {7};
  ins.Samples.push_back(plain);
  const std::vector<uint8_t> b = WriteXm(m);

  // A 9-byte pattern header plus two empty cells of 0x80 put the instrument at 347.
  const size_t at = kFirstPattern + 9 + 2;  // one row of two empty cells
  EXPECT_EQ(U32At(b, at), 263u);
  EXPECT_EQ(TextAt(b, at + 4, 4), "Lead");
  EXPECT_EQ(U16At(b, at + 27), 2u);        // samples
  EXPECT_EQ(U32At(b, at + 29), 40u);       // sample header size
  EXPECT_EQ(b[at + 33], 0);                // note 1 -> sample 0
  EXPECT_EQ(b[at + 33 + 95], 1);           // note 96 -> sample 1
  EXPECT_EQ(U16At(b, at + 129 + 4), 4u);   // second envelope point: tick 4
  EXPECT_EQ(U16At(b, at + 129 + 6), 64u);  // ... value 64
  EXPECT_EQ(b[at + 225], 3);               // envelope points
  EXPECT_EQ(b[at + 227], 1);               // sustain point
  EXPECT_EQ(b[at + 233], 0x03);            // envelope on, with sustain
  EXPECT_EQ(b[at + 237], 3);               // vibrato depth
  EXPECT_EQ(U16At(b, at + 239), 700u);     // fade-out

  // The instrument header is 263 bytes; each sample header after it is 40.
  const size_t header = at + 263;
  // Lengths count bytes for 16-bit data: 6 samples give 12, loop start 2 gives 4, loop length 3
  // gives 6.
  EXPECT_EQ(U32At(b, header), 12u);  // length in bytes
  EXPECT_EQ(U32At(b, header + 4), 4u);
  EXPECT_EQ(U32At(b, header + 8), 6u);
  EXPECT_EQ(b[header + 12], 40);
  EXPECT_EQ(static_cast<int8_t>(b[header + 13]), -20);
  EXPECT_EQ(b[header + 14], 0x12);  // 16-bit, ping-pong loop
  EXPECT_EQ(b[header + 15], 200);
  EXPECT_EQ(b[header + 16], 12);
  EXPECT_EQ(b[header + 40 + 14], 0x10);  // 16-bit, no loop
  // The plain sample has no loop, so its loop length is 0.
  EXPECT_EQ(U32At(b, header + 40 + 8), 0u);

  // Each value is the difference from the one before, wrapping at 16 bits.
  const size_t data = header + 80;
  // Traced: 100 - 0 = 100; -100 - 100 = -200, or 0xFF38; 32767 + 100 = 32867, or 0x8063; -32768 -
  // 32767 = -65535, which wraps to 1; 5 + 32768 = 32773, or 0x8005.
  const uint32_t deltas[] = {0, 100, 0xFF38, 0x8063, 0x0001, 0x8005};
  for (size_t i = 0; i < 6; ++i)
    EXPECT_EQ(U16At(b, data + 2 * i), deltas[i]) << "sample " << i;
  // The second sample's 7 is taken from zero, not from the first sample's 5, and nothing follows
  // it.
  EXPECT_EQ(U16At(b, data + 12), 7u);
  EXPECT_EQ(b.size(), data + 14);
}

TEST(XmWriter, RejectsModulesTheFormatCannotHold) {
  struct Case {
    const char* reason;
    std::function<void(XmModule&)> spoil;
  };
  // Each case breaks one limit of a valid module: a 21-character name overflows the 20-byte field,
  // restart position 2 equals the order count, and loop start 1 with the full length runs one
  // sample past the end.
  const Case cases[] = {
      {"song name", [](XmModule& m) { m.Name = std::string(21, 'x'); }},
      {"channel count", [](XmModule& m) { m.Channels = 33; }},
      {"tempo", [](XmModule& m) { m.Tempo = 0; }},
      {"BPM", [](XmModule& m) { m.Bpm = 300; }},
      {"order list", [](XmModule& m) { m.Orders.clear(); }},
      {"missing pattern 2", [](XmModule& m) { m.Orders.push_back(2); }},
      {"restart position", [](XmModule& m) { m.RestartPosition = 2; }},
      {"cells instead of", [](XmModule& m) { m.Patterns[1].Cells.pop_back(); }},
      {"has note 98", [](XmModule& m) { m.Patterns[0].Cells[0].Note = 98; }},
      {"missing instrument 2", [](XmModule& m) { m.Patterns[0].Cells[0].Instrument = 2; }},
      {"loops past its end", [](XmModule& m) { m.Instruments[0].Samples[0].LoopStart = 1; }},
      {"volume above 64", [](XmModule& m) { m.Instruments[0].Samples[0].Volume = 65; }},
      {"missing sample 1", [](XmModule& m) { m.Instruments[0].NoteSample[10] = 1; }},
      {"ticks that do not increase",
       [](XmModule& m) {
         m.Instruments[0].VolumeEnvelope = {{0, 64}, {0, 32}};
       }},
      {"missing envelope point",
       [](XmModule& m) {
         m.Instruments[0].VolumeEnvelope = {{0, 64}};
         m.Instruments[0].VolumeSustain = 1;
       }},
  };
  for (const Case& c : cases) {
    XmModule m = SmallModule();
    c.spoil(m);
    try {
      WriteXm(m);
      // Reached only if WriteXm returns; an exception of another type escapes the loop and fails
      // the test on its own.
      ADD_FAILURE() << "accepted a module with a broken " << c.reason;
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
    }
  }
}

// The module as the game's music player sees it: layout, pitch and the order position.
TEST(XmWriter, PlaysInTheModulePlayer) {
  XmModule m = SmallModule();
  // C-4 held through order 0, released at the start of order 1.
  m.Patterns[0].Cells[0] = {kXmMiddleNote, 1, 0x50, 0, 0};
  m.Patterns[1].Cells[0] = {kXmKeyOff, 0, 0, 0, 0};
  const std::vector<uint8_t> bytes = WriteXm(m);
  openmpt::module player(bytes);
  EXPECT_EQ(player.get_num_channels(), 2);
  EXPECT_EQ(player.get_num_orders(), 2);
  EXPECT_EQ(player.get_num_patterns(), 2);
  EXPECT_EQ(player.get_num_instruments(), 1);
  EXPECT_EQ(player.get_metadata("title"), "Small");
  // Two patterns of 16 rows at 6 ticks a row and 125 BPM: 2 x 16 x 0.12 s.
  EXPECT_NEAR(player.get_duration_seconds(), 3.84, 0.01);

  constexpr int kRate = 44100;
  std::vector<float> first(kRate);
  // One second of mono at 44.1 kHz; order 1 only starts at 1.92 s.
  ASSERT_EQ(player.read(kRate, first.size(), first.data()), first.size());
  EXPECT_EQ(player.get_current_order(), 0);
  // The note sounds at the sample's own pitch on C-4: 8363 / 19 Hz.
  int crossings = 0;
  // Counts sign changes over the last 0.75 s, skipping the note's onset; there are two per cycle,
  // so 440.2 Hz gives about 660.
  for (size_t i = kRate / 4 + 1; i < first.size(); ++i)
    crossings += (first[i - 1] < 0.0f) != (first[i] < 0.0f);
  const double freq = crossings / 2.0 / 0.75;
  EXPECT_NEAR(freq, 8363.0 / 19.0, 3.0);

  std::vector<float> second(kRate);
  ASSERT_EQ(player.read(kRate, second.size(), second.data()), second.size());
  EXPECT_EQ(player.get_current_order(), 1);
  // The key-off at order 1 (1.92 s) silences the instrument, which has no envelope.
  std::vector<float> third(kRate / 2);
  // Covers 2.0 to 2.5 s, wholly after the key-off.
  ASSERT_EQ(player.read(kRate, third.size(), third.data()), third.size());
  float tail = 0.0f;
  for (float v : third)
    tail = std::max(tail, std::fabs(v));
  EXPECT_LT(tail, 1e-4f);
}

}  // namespace
}  // namespace velbrix
