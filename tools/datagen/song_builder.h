#pragma once

// Writing song patterns in a compact notation: melodies as note names, drum lines as hit
// strings, chords by name for pads, bass lines and arpeggios.

#include <string>
#include <string_view>
#include <vector>

#include "media/xm_writer.h"

namespace velbrix::datagen {

// The pattern note of a name such as "C4", "F#3" or "Bb5" (C4 is middle C). Throws
// std::invalid_argument for anything else.
uint8_t NoteNumber(std::string_view name);

// A chord named like "Am", "F", "B7", "Dm7", "Cmaj7", "Esus4" or "E5" (power chord): the pitch
// class of its root (0 = C) and its tones as semitones above the root, lowest first.
struct Chord {
  int Root = 0;
  std::vector<int> Tones;
};
Chord ParseChord(std::string_view name);

// Volume column value for volume 0 .. 64.
inline uint8_t Volume(int v) {
  return static_cast<uint8_t>(0x10 + v);
}

class PatternBuilder {
 public:
  explicit PatternBuilder(int channels, int rows = 64, int barRows = 16);

  // Scales every volume given from here on (the result is capped at 64): the song's overall level.
  void SetGain(double gain) { gain_ = gain; }

  XmCell& At(int row, int channel);
  // A note; `volume` -1 leaves the volume column empty (the sample's own volume).
  void Note(int row, int channel, uint8_t note, uint8_t instrument, int volume = -1);
  void Off(int row, int channel);
  void Effect(int row, int channel, uint8_t effect, uint8_t param);

  // Space-separated tokens, one every `step` rows from `row`: a note name plays, "." holds,
  // "-" releases.
  void Melody(int channel, int row, uint8_t instrument, std::string_view tokens, int volume = -1,
              int transpose = 0, int step = 1);
  // One character a row from `row`: 'X' accent, 'x' hit, 'o' ghost note, '.' rest.
  void Hits(int channel, int row, uint8_t instrument, std::string_view pattern, int accent,
            int normal, int ghost);
  // Copies the notes of channel `from` into `to`, `delay` rows later and quieter: an echo.
  void Echo(int from, int to, int delay, int volume);

  // The chord functions below take one chord name a bar; an empty name leaves its bar alone.
  //
  // One chord a bar, in close voicing from `lowNote` up, on channels first .. first + voices - 1.
  // `rhythm` (one character a row of a bar) says when to strike ('x'), hold ('.') or release
  // ('-'); empty holds each chord for its bar, not striking a chord again that carries on. The
  // chord name "-" releases every voice.
  void Chords(int first, int voices, uint8_t instrument, const std::vector<std::string>& chords,
              std::string_view lowNote, int volume, std::string_view rhythm = {});
  // A bass line: one character a row of a bar, 'R' the root, '5' the fifth, 'O' the octave,
  // '.' holds, '-' releases. Roots lie from `lowNote` up.
  void Bass(int channel, uint8_t instrument, const std::vector<std::string>& chords,
            std::string_view rhythm, std::string_view lowNote, int volume);
  // An arpeggio: one character a row of a bar, a digit picks a chord tone counting upwards from
  // `lowNote` ('0' the lowest), '.' holds.
  void Arpeggio(int channel, uint8_t instrument, const std::vector<std::string>& chords,
                std::string_view figure, std::string_view lowNote, int volume);

  // Places the channel's notes in the stereo field (0 left .. 255 right): a note with an
  // instrument takes its sample's panning, so every such note carries the setting.
  void Pan(int channel, uint8_t position);

  int Rows() const { return rows_; }
  int BarRows() const { return barRows_; }
  XmPattern Build() const;

 private:
  // The tones of a chord in close voicing from `low` up (`count` of them, extended by octaves).
  static std::vector<uint8_t> Voicing(const Chord& chord, uint8_t low, int count);

  int channels_;
  int rows_;
  int barRows_;
  double gain_ = 1.0;
  std::vector<XmCell> cells_;
};

}  // namespace velbrix::datagen
