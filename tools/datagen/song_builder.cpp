/*
 * Builds tracker note patterns from short text: note names such as "C#4" become note numbers,
 * chord names such as "Am7" become a root and semitone intervals, and a PatternBuilder fills a
 * row-major grid of cells, one row per step and one column per channel. Melody, drum hits, block
 * chords, bass lines and arpeggios are written through Note and Off, which share a bounds check
 * and a volume gain. Echo and Pan read cells already written, so they must run after the parts
 * they act on. Build returns a copy of the grid.
 */
#include "datagen/song_builder.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace velbrix::datagen {

namespace {

// Semitone of a natural note above C; any other character gives -1, which ReadPitch rejects.
int PitchClass(char letter) {
  switch (letter) {
    case 'C':
      return 0;
    case 'D':
      return 2;
    case 'E':
      return 4;
    case 'F':
      return 5;
    case 'G':
      return 7;
    case 'A':
      return 9;
    case 'B':
      return 11;
    default:
      return -1;
  }
}

// Reads a letter and an optional sharp or flat from the front of `text`.
int ReadPitch(std::string_view& text, std::string_view whole) {
  if (text.empty() || PitchClass(text[0]) < 0)
    throw std::invalid_argument("bad note name \"" + std::string(whole) + "\"");
  int pitch = PitchClass(text[0]);
  text.remove_prefix(1);
  if (!text.empty() && (text[0] == '#' || text[0] == 'b')) {
    pitch += text[0] == '#' ? 1 : -1;
    text.remove_prefix(1);
  }
  // Adding 12 keeps flats below C in range: "Cb" gives (0 - 1 + 12) % 12 = 11, and "B#" gives 12 %
  // 12 = 0.
  return (pitch + 12) % 12;
}

// Splits on spaces only; runs of spaces give no empty tokens, and an empty or all-space string
// gives none.
std::vector<std::string_view> Tokens(std::string_view text) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ')
      ++i;
    size_t j = i;
    while (j < text.size() && text[j] != ' ')
      ++j;
    if (j > i) out.push_back(text.substr(i, j - i));
    i = j;
  }
  return out;
}

// A volume-column byte from 0x10 to 0x50 holds a level of 0 to 64, which is rescaled by volume/64:
// 0x50 with volume 32 gives 64 * 32 / 64 = 32. Any other byte is replaced by volume itself.
uint8_t Scaled(uint8_t volumeColumn, int volume) {
  if (volumeColumn >= 0x10 && volumeColumn <= 0x50)
    return Volume((volumeColumn - 0x10) * volume / 64);
  return Volume(volume);
}

}  // namespace

uint8_t NoteNumber(std::string_view name) {
  std::string_view rest = name;
  const int pitch = ReadPitch(rest, name);
  // "Cb4" and "B#3" cross the octave line.
  int octaveShift = 0;
  // ReadPitch has already wrapped the pitch, so the octave is moved here: "Cb4" gives (4 - 1) * 12
  // + 11 + 1 = 48, the same note as "B3", and "B#3" gives 49, the same as "C4".
  if (name.size() > 1 && name[0] == 'C' && name[1] == 'b') octaveShift = -1;
  if (name.size() > 1 && name[0] == 'B' && name[1] == '#') octaveShift = 1;
  // Exactly one octave digit must follow, so "C10" or "C" alone throws.
  if (rest.size() != 1 || rest[0] < '0' || rest[0] > '7')
    throw std::invalid_argument("bad note name \"" + std::string(name) + "\"");
  // C0 is note 1, so "C4" is 4 * 12 + 0 + 1 = 49 and "B7" is 96; "Cb0" (0) and "B#7" (97) fail the
  // range check.
  const int note = (rest[0] - '0' + octaveShift) * 12 + pitch + 1;
  if (note < 1 || note > 96) throw std::invalid_argument("note out of range: " + std::string(name));
  return static_cast<uint8_t>(note);
}

Chord ParseChord(std::string_view name) {
  std::string_view rest = name;
  Chord chord;
  chord.Root = ReadPitch(rest, name);
  if (rest.empty())
    chord.Tones = {0, 4, 7};
  else if (rest == "m")
    chord.Tones = {0, 3, 7};
  else if (rest == "7")
    chord.Tones = {0, 4, 7, 10};
  else if (rest == "m7")
    chord.Tones = {0, 3, 7, 10};
  else if (rest == "maj7")
    chord.Tones = {0, 4, 7, 11};
  else if (rest == "sus4")
    chord.Tones = {0, 5, 7};
  else if (rest == "sus2")
    chord.Tones = {0, 2, 7};
  else if (rest == "5")
    chord.Tones = {0, 7};
  else
    throw std::invalid_argument("unknown chord \"" + std::string(name) + "\"");
  return chord;
}

PatternBuilder::PatternBuilder(int channels, int rows, int barRows)
    : channels_(channels),
      rows_(rows),
      barRows_(barRows),
      cells_(static_cast<size_t>(channels) * rows) {}

// Cells are stored row by row, so row r of channel c is at index r * channels_ + c.
XmCell& PatternBuilder::At(int row, int channel) {
  if (row < 0 || row >= rows_ || channel < 0 || channel >= channels_)
    throw std::out_of_range("pattern cell " + std::to_string(row) + "," + std::to_string(channel));
  return cells_[static_cast<size_t>(row) * channels_ + channel];
}

void PatternBuilder::Note(int row, int channel, uint8_t note, uint8_t instrument, int volume) {
  XmCell& c = At(row, channel);
  c.Note = note;
  c.Instrument = instrument;
  // A negative volume leaves the volume column empty; otherwise the volume is scaled by gain_ and
  // capped at 64, so 50 with a gain of 1.5 gives 75 and is cut to 64.
  c.Volume = volume >= 0 ? Volume(std::min(static_cast<int>(std::lround(volume * gain_)), 64)) : 0;
}

// Leaves the effect fields as they are.
void PatternBuilder::Off(int row, int channel) {
  XmCell& c = At(row, channel);
  c.Note = kXmKeyOff;
  c.Instrument = 0;
  c.Volume = 0;
}

// Touches only the effect fields, so it can be called before or after Note on the same cell.
void PatternBuilder::Effect(int row, int channel, uint8_t effect, uint8_t param) {
  XmCell& c = At(row, channel);
  c.Effect = effect;
  c.EffectParam = param;
}

void PatternBuilder::Melody(int channel, int row, uint8_t instrument, std::string_view tokens,
                            int volume, int transpose, int step) {
  for (std::string_view t : Tokens(tokens)) {
    // Every token, rests included, moves the row on by step; tokens past the last row are dropped.
    if (row >= rows_) break;
    if (t == "-")
      Off(row, channel);
    else if (t != ".")
      Note(row, channel, static_cast<uint8_t>(NoteNumber(t) + transpose), instrument, volume);
    row += step;
  }
}

void PatternBuilder::Hits(int channel, int row, uint8_t instrument, std::string_view pattern,
                          int accent, int normal, int ghost) {
  // Every hit is the same note, C4 (49); only the instrument and the volume tell them apart.
  const uint8_t c4 = NoteNumber("C4");
  for (char ch : pattern) {
    if (row >= rows_) break;
    if (ch == 'X') Note(row, channel, c4, instrument, accent);
    if (ch == 'x') Note(row, channel, c4, instrument, normal);
    if (ch == 'o') Note(row, channel, c4, instrument, ghost);
    // Any character other than X, x or o is a silent row.
    ++row;
  }
}

void PatternBuilder::Echo(int from, int to, int delay, int volume) {
  // Starting at rows_ - 1 - delay keeps each target inside the pattern. Going from the bottom up
  // means that when from and to are the same channel, a row holding an echo has already been read
  // as a source, so echoes do not echo again.
  for (int row = rows_ - 1 - delay; row >= 0; --row) {
    const XmCell source = At(row, from);
    if (source.Note == kXmNoNote) continue;
    XmCell& target = At(row + delay, to);
    target = source;
    target.Effect = 0;
    target.EffectParam = 0;
    // Key-offs keep the source's volume column, which Off sets to 0.
    if (source.Note != kXmKeyOff) target.Volume = Scaled(source.Volume, volume);
  }
}

// Each chord tone is placed at the lowest note at or above low with its pitch class; the sorted
// set then repeats an octave higher. With low C3 (37) and "Am", the tones 9, 0 and 4 give 46, 37
// and 41, so count 5 yields 37, 41, 46, 49, 53.
std::vector<uint8_t> PatternBuilder::Voicing(const Chord& chord, uint8_t low, int count) {
  std::vector<uint8_t> base;
  const int lowClass = (low - 1) % 12;
  for (int tone : chord.Tones) {
    const int pitchClass = (chord.Root + tone) % 12;
    base.push_back(static_cast<uint8_t>(low + (pitchClass - lowClass + 12) % 12));
  }
  std::sort(base.begin(), base.end());
  std::vector<uint8_t> out;
  out.reserve(static_cast<size_t>(std::max(count, 0)));
  for (int i = 0; i < count; ++i)
    out.push_back(static_cast<uint8_t>(base[i % base.size()] + 12 * (i / base.size())));
  return out;
}

void PatternBuilder::Chords(int first, int voices, uint8_t instrument,
                            const std::vector<std::string>& chords, std::string_view lowNote,
                            int volume, std::string_view rhythm) {
  const uint8_t low = NoteNumber(lowNote);
  std::string previous;
  for (size_t bar = 0; bar < chords.size(); ++bar) {
    const int barStart = static_cast<int>(bar) * barRows_;
    if (barStart >= rows_) break;
    // An empty name leaves the bar untouched and also leaves previous as it was, so "C", "", "C"
    // does not strike again.
    if (chords[bar].empty()) continue;
    if (chords[bar] == "-") {
      for (int v = 0; v < voices; ++v)
        Off(barStart, first + v);
      previous = chords[bar];
      continue;
    }
    // A chord of four tones played by three voices leaves out its fifth.
    Chord chord = ParseChord(chords[bar]);
    // Index 2 is the fifth in all four-tone shapes ParseChord gives, so "C7" on three voices keeps
    // 0, 4 and 10.
    if (static_cast<int>(chord.Tones.size()) > voices && chord.Tones.size() == 4)
      chord.Tones.erase(chord.Tones.begin() + 2);
    std::vector<uint8_t> notes = Voicing(chord, low, static_cast<int>(chord.Tones.size()));
    notes.resize(std::min<size_t>(notes.size(), voices));
    // Voices beyond the chord's notes are keyed off, so "C5" on three voices plays two notes and
    // silences the third.
    auto strike = [&](int row) {
      for (int v = 0; v < voices; ++v) {
        if (v < static_cast<int>(notes.size()))
          Note(row, first + v, notes[v], instrument, volume);
        else
          Off(row, first + v);
      }
    };
    if (rhythm.empty()) {
      // Without a rhythm a chord is struck only when it differs from the one before, so repeated
      // bars sustain.
      if (chords[bar] != previous) strike(barStart);
    } else {
      for (size_t r = 0; r < rhythm.size() && barStart + static_cast<int>(r) < rows_; ++r) {
        const int row = barStart + static_cast<int>(r);
        if (rhythm[r] == 'x') strike(row);
        if (rhythm[r] == '-') {
          for (int v = 0; v < voices; ++v)
            Off(row, first + v);
        }
      }
    }
    previous = chords[bar];
  }
}

void PatternBuilder::Bass(int channel, uint8_t instrument, const std::vector<std::string>& chords,
                          std::string_view rhythm, std::string_view lowNote, int volume) {
  const uint8_t low = NoteNumber(lowNote);
  for (size_t bar = 0; bar < chords.size(); ++bar) {
    if (chords[bar].empty()) continue;
    const Chord chord = ParseChord(chords[bar]);
    // With low E1 (17) and "A", the root lands on 17 + (9 - 4 + 12) % 12 = 22, so '5' plays 29 and
    // 'O' plays 34.
    const uint8_t root = Voicing({chord.Root, {0}}, low, 1)[0];
    for (size_t r = 0; r < rhythm.size(); ++r) {
      const int row = static_cast<int>(bar) * barRows_ + static_cast<int>(r);
      // Later bars start on later rows, so once a row passes the end nothing after it can fit.
      if (row >= rows_) return;
      switch (rhythm[r]) {
        case 'R':
          Note(row, channel, root, instrument, volume);
          break;
        case '5':
          Note(row, channel, static_cast<uint8_t>(root + 7), instrument, volume);
          break;
        case 'O':
          Note(row, channel, static_cast<uint8_t>(root + 12), instrument, volume);
          break;
        case '-':
          Off(row, channel);
          break;
        default:
          break;
      }
    }
  }
}

void PatternBuilder::Arpeggio(int channel, uint8_t instrument,
                              const std::vector<std::string>& chords, std::string_view figure,
                              std::string_view lowNote, int volume) {
  const uint8_t low = NoteNumber(lowNote);
  for (size_t bar = 0; bar < chords.size(); ++bar) {
    if (chords[bar].empty()) continue;
    // Ten ascending tones back the digits 0 to 9; with low C3 and "C" they begin 37, 41, 44, 49,
    // so '3' plays C4.
    const std::vector<uint8_t> tones = Voicing(ParseChord(chords[bar]), low, 10);
    for (size_t r = 0; r < figure.size(); ++r) {
      const int row = static_cast<int>(bar) * barRows_ + static_cast<int>(r);
      if (row >= rows_) return;
      if (figure[r] >= '0' && figure[r] <= '9')
        Note(row, channel, tones[figure[r] - '0'], instrument, volume);
    }
  }
}

void PatternBuilder::Pan(int channel, uint8_t position) {
  constexpr uint8_t kSetPanning = 0x08;
  for (int row = 0; row < rows_; ++row) {
    XmCell& c = At(row, channel);
    // Only cells that carry an instrument and no effect are changed, so Pan must follow the notes,
    // and an effect already on a cell wins over the panning.
    if (c.Instrument != 0 && c.Effect == 0 && c.EffectParam == 0) {
      c.Effect = kSetPanning;
      c.EffectParam = position;
    }
  }
}

XmPattern PatternBuilder::Build() const {
  XmPattern p;
  p.Rows = rows_;
  p.Cells = cells_;
  return p;
}

}  // namespace velbrix::datagen
