#pragma once

// Writes tracker songs as XM modules (format version 0x0104), the kind of file the game's music
// player loads. The data generator composes the two songs with it.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace velbrix {

// Note values of a pattern cell: 1 is C-0, 96 is B-7, 97 releases the note.
inline constexpr uint8_t kXmNoNote = 0;
inline constexpr uint8_t kXmKeyOff = 97;
// The note whose sample plays at 8363 Hz (C-4) when relative note and fine tune are 0.
inline constexpr uint8_t kXmMiddleNote = 49;

// One cell of a pattern: a channel on one row. Zero fields are left out of the file.
struct XmCell {
  uint8_t Note = kXmNoNote;
  uint8_t Instrument = 0;  // 1 .. number of instruments, 0 = none
  uint8_t Volume = 0;      // volume column: 0x10 .. 0x50 sets volume 0 .. 64, 0 = none
  uint8_t Effect = 0;
  uint8_t EffectParam = 0;

  bool operator==(const XmCell&) const = default;
};

// A pattern of Rows rows; Cells holds Rows x channel count cells, row by row.
struct XmPattern {
  int Rows = 64;
  std::vector<XmCell> Cells;
};

// Signed 16-bit sample data; loop positions and lengths count samples, not bytes.
struct XmSample {
  std::string Name;  // at most 22 characters
  std::vector<int16_t> Data;
  uint32_t LoopStart = 0;
  uint32_t LoopLength = 0;  // 0 = no loop
  bool PingPong = false;
  uint8_t Volume = 64;  // 0 .. 64
  int8_t FineTune = 0;  // 1/128 semitones
  uint8_t Panning = 128;
  int8_t RelativeNote = 0;  // semitones added to every note
};

struct XmEnvelopePoint {
  uint16_t Tick = 0;  // ticks from the note's start, increasing from point to point
  uint8_t Value = 0;  // 0 .. 64
};

struct XmInstrument {
  std::string Name;  // at most 22 characters
  std::vector<XmSample> Samples;
  std::array<uint8_t, 96> NoteSample{};         // index into Samples for every note
  std::vector<XmEnvelopePoint> VolumeEnvelope;  // at most 12 points; empty = no envelope
  int VolumeSustain = -1;                       // point index, -1 = none
  int VolumeLoopStart = -1;                     // point indices, -1 = no loop
  int VolumeLoopEnd = -1;
  uint16_t FadeOut = 0;  // volume taken off per tick after the key is released
  uint8_t VibratoType = 0;
  uint8_t VibratoSweep = 0;
  uint8_t VibratoDepth = 0;
  uint8_t VibratoRate = 0;
};

struct XmModule {
  std::string Name;                 // at most 20 characters
  std::string Tracker = "Velbrix";  // at most 20 characters
  int Channels = 8;                 // 1 .. 32
  int Tempo = 6;                    // ticks per row, 1 .. 31
  int Bpm = 125;                    // 32 .. 255
  int RestartPosition = 0;          // order entry the song goes on from after its end
  bool LinearFrequencies = true;
  std::vector<uint8_t> Orders;  // 1 .. 256 pattern numbers
  std::vector<XmPattern> Patterns;
  std::vector<XmInstrument> Instruments;
};

// The complete module file. A module that the format cannot hold (a name too long, an order
// that names a missing pattern, a loop past the sample's end, ...) throws std::invalid_argument
// with the reason.
std::vector<uint8_t> WriteXm(const XmModule& module);

}  // namespace velbrix
