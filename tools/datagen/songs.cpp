// The two songs: a calm menu theme in A minor and a driving race theme in E minor. Each bar is
// 16 rows (a row is a sixteenth note); a pattern holds four bars.

#include <string>
#include <vector>

#include "datagen/generated.h"
#include "datagen/song_builder.h"
#include "datagen/song_instruments.h"

namespace velbrix::datagen {

namespace {

using Bars = std::vector<std::string>;

// ---------------------------------------------------------------------------------------------
// Menu theme: 92 beats a minute, soft lead with an echo, warm pads, round bass, bell arpeggios
// and light drums.

namespace menu {

enum Instrument : uint8_t { kLead = 1, kPad, kBass, kBell, kKick, kSnare, kHat, kOpenHat };
enum Channel { kLeadCh, kEchoCh, kPadCh, kBassCh = 5, kBellCh, kKickCh, kSnareCh, kHatCh, kCount };

// The song's overall level.
constexpr double kGain = 1.3;

PatternBuilder NewPattern() {
  PatternBuilder p(kCount);
  p.SetGain(kGain);
  return p;
}

const char* const kMelodyA =
    "E5 . . . . . D5 . C5 . . . D5 . E5 .  F5 . . . . . E5 . C5 . . . A4 . . . "
    "G4 . . . . . C5 . E5 . . . D5 . C5 .  D5 . . . . . . . B4 . . . - . . .";
const char* const kMelodyA2 =
    "E5 . . . . . D5 . C5 . . . D5 . E5 .  A5 . . . . . G5 . F5 . . . E5 . F5 . "
    "G5 . . . . . E5 . C5 . . . D5 . E5 .  D5 . . . B4 . . . . . . . - . . .";
const char* const kMelodyB =
    "F5 . . . E5 . D5 . A4 . . . . . D5 .  E5 . . . . . C5 . A4 . . . . . . . "
    "F5 . . . G5 . A5 . C6 . . . A5 . F5 .  G#5 . . . . . . . E5 . . . B4 . - .";
const char* const kMelodyC =
    "C6 . . . A5 . . . F5 . . . A5 . . .  B5 . . . G5 . . . D5 . . . G5 . . . "
    "G5 . . . E5 . . . B4 . . . E5 . G5 .  A5 . . . . . . . . . . . - . . .";
const char* const kMelodyOutro =
    "A4 . . . . . C5 . F5 . . . E5 . . .  D5 . . . . . . . B4 . . . G4 . . . "
    "A4 . . . . . . . . . . . . . . .  - . . . . . . . . . . . . . . .";

constexpr const char* kBassLine = "R.....R.5...O.5.";
constexpr const char* kBellFigure = "0.1.2.3.4.3.2.1.";

struct Section {
  Bars Chords;
  const char* Melody;
};

void Groove(PatternBuilder& p, int fromBar, int bars, bool busyKick) {
  for (int bar = fromBar; bar < fromBar + bars; ++bar) {
    const int row = bar * 16;
    p.Hits(kKickCh, row, kKick, busyKick ? "x.....x...x....." : "x.........x.....", 56, 48, 30);
    p.Hits(kSnareCh, row, kSnare, "........x.......", 44, 36, 20);
    p.Hits(kHatCh, row, kHat, "x.o.x.o.x.o.x.o.", 30, 24, 14);
  }
  p.Hits(kHatCh, 62, kOpenHat, "x", 26, 26, 26);
}

void Mix(PatternBuilder& p) {
  p.Echo(kLeadCh, kEchoCh, 3, 22);
  p.Pan(kLeadCh, 120);
  p.Pan(kEchoCh, 190);
  p.Pan(kPadCh, 80);
  p.Pan(kPadCh + 1, 128);
  p.Pan(kPadCh + 2, 176);
  p.Pan(kBellCh, 90);
  p.Pan(kHatCh, 160);
}

XmPattern Intro() {
  PatternBuilder p = NewPattern();
  const Bars chords = {"Am", "F", "C", "G"};
  p.Chords(kPadCh, 3, kPad, chords, "G3", 40);
  p.Arpeggio(kBellCh, kBell, chords, kBellFigure, "G4", 30);
  // The bass and a first kick come in for the second half, the hats for the last bar.
  p.Melody(kBassCh, 32, kBass,
           "C2 . . . . . . . . . . . G1 . . .  G1 . . . . . . . . . . . D2 . B1 .", 46);
  p.Hits(kKickCh, 32, kKick, "x...............x...............", 44, 44, 44);
  p.Hits(kHatCh, 48, kHat, "o.o.o.o.o.x.o.x.", 24, 20, 12);
  Mix(p);
  return p.Build();
}

XmPattern Song(const Section& s) {
  PatternBuilder p = NewPattern();
  p.Chords(kPadCh, 3, kPad, s.Chords, "G3", 34);
  p.Bass(kBassCh, kBass, s.Chords, kBassLine, "F1", 50);
  p.Arpeggio(kBellCh, kBell, s.Chords, kBellFigure, "G4", 22);
  p.Melody(kLeadCh, 0, kLead, s.Melody, 50);
  Groove(p, 0, 4, s.Chords[0] == "Dm");
  Mix(p);
  return p.Build();
}

XmPattern Outro() {
  PatternBuilder p = NewPattern();
  const Bars chords = {"F", "G", "Am", "Am"};
  p.Chords(kPadCh, 3, kPad, chords, "G3", 34);
  p.Bass(kBassCh, kBass, {"F", "G"}, kBassLine, "F1", 50);
  p.Melody(kBassCh, 32, kBass, "A1 . . . . . . . . . . . . . . .  - . . .", 50);
  p.Arpeggio(kBellCh, kBell, chords, kBellFigure, "G4", 20);
  p.Melody(kLeadCh, 0, kLead, kMelodyOutro, 46);
  Groove(p, 0, 2, false);
  p.Hits(kKickCh, 32, kKick, "x", 48, 48, 48);
  // Everything lets go in the last bar, ready for the song to begin again.
  for (int ch = kPadCh; ch < kPadCh + 3; ++ch)
    p.Off(56, ch);
  Mix(p);
  return p.Build();
}

std::vector<uint8_t> Compose() {
  XmModule m;
  m.Name = "Velbrix Menu";
  m.Channels = kCount;
  m.Tempo = 6;
  m.Bpm = 92;
  m.Instruments = {MakeFluteLead(), MakePad(true),    MakeRoundBass(),  MakeBell(),
                   MakeKick(false), MakeSnare(false), MakeHiHat(false), MakeHiHat(true)};
  m.Patterns = {Intro(),
                Song({{"Am", "F", "C", "G"}, kMelodyA}),
                Song({{"Am", "F", "C", "G"}, kMelodyA2}),
                Song({{"Dm", "Am", "F", "E"}, kMelodyB}),
                Song({{"F", "G", "Em", "Am"}, kMelodyC}),
                Outro()};
  m.Orders = {0, 1, 2, 3, 4, 1, 2, 5};
  m.RestartPosition = 0;
  return WriteXm(m);
}

}  // namespace menu

// ---------------------------------------------------------------------------------------------
// Race theme: 150 beats a minute, a bright saw lead, octave-pumping saw bass, chord stabs,
// four-on-the-floor drums and running arpeggios; a half-time bridge and choruses a tone higher.

namespace race {

enum Instrument : uint8_t { kLead = 1, kPad, kBass, kPluck, kKick, kSnare, kHat, kOpenHat, kCrash };
enum Channel {
  kLeadCh,
  kEchoCh,
  kPadCh,
  kBassCh = 5,
  kPluckCh,
  kKickCh,
  kSnareCh,
  kHatCh,
  kOpenHatCh,
  kCrashCh,
  kCount
};

constexpr double kGain = 1.25;

PatternBuilder NewPattern() {
  PatternBuilder p(kCount);
  p.SetGain(kGain);
  return p;
}

const char* const kMelodyA =
    "E5 . . B4 . . E5 . G5 . F#5 . E5 . D5 .  E5 . . . . . B4 . C5 . D5 . E5 . G5 . "
    "F#5 . . D5 . . A5 . F#5 . E5 . D5 . E5 .  F#5 . . . . . . . D#5 . . . B4 . - .";
const char* const kMelodyA2 =
    "E5 . . B4 . . E5 . G5 . A5 . B5 . A5 .  G5 . . . . . E5 . C5 . E5 . G5 . C6 . "
    "B5 . . . A5 . . . F#5 . . . D5 . F#5 .  E5 . . . . . . . . . . . - . . .";
const char* const kMelodyB =
    "A5 . . . G5 . . . E5 . . . C5 . E5 .  G5 . . . . . E5 . G5 . . . C6 . . . "
    "B5 . . . A5 . . . G5 . . . D5 . G5 .  F#5 . . . . . . . A5 . . . F#5 . - .";
const char* const kMelodyB2 =
    "A5 . C6 . B5 . A5 . E5 . A5 . C6 . E6 .  D6 . C6 . B5 . G5 . E5 . G5 . C6 . . . "
    "B5 . D6 . B5 . G5 . D5 . G5 . B5 . D6 .  A5 . . . F#5 . . . D5 . E5 . F#5 . A5 .";

constexpr const char* kStabs = "x.-x.-x.-.x.-x.-";

// Four-on-the-floor with a small snare fill at the end of the pattern.
void Drums(PatternBuilder& p, bool openHats) {
  for (int bar = 0; bar < 4; ++bar) {
    const int row = bar * 16;
    p.Hits(kKickCh, row, kKick, "x...x...x...x...", 60, 56, 40);
    p.Hits(kSnareCh, row, kSnare, bar == 3 ? "....x.......x.xx" : "....x.......x...", 50, 46, 28);
    if (openHats) {
      p.Hits(kHatCh, row, kHat, "x...x...x...x...", 30, 26, 16);
      p.Hits(kOpenHatCh, row, kOpenHat, "..x...x...x...x.", 30, 28, 18);
    } else {
      p.Hits(kHatCh, row, kHat, "x.o.x.o.x.o.x.o.", 32, 28, 18);
    }
  }
}

void Crash(PatternBuilder& p) {
  p.Hits(kCrashCh, 0, kCrash, "X", 40, 40, 40);
}

void Mix(PatternBuilder& p, bool echo) {
  if (echo) p.Echo(kLeadCh, kEchoCh, 3, 20);
  p.Pan(kLeadCh, 128);
  p.Pan(kEchoCh, echo ? 200 : 100);
  p.Pan(kPadCh, 70);
  p.Pan(kPadCh + 1, 128);
  p.Pan(kPadCh + 2, 186);
  p.Pan(kPluckCh, 84);
  p.Pan(kHatCh, 168);
  p.Pan(kOpenHatCh, 176);
  p.Pan(kCrashCh, 100);
}

XmPattern Intro() {
  PatternBuilder p = NewPattern();
  const Bars chords = {"Em", "Em", "C", "D"};
  // Whatever still sounds from the end of the song stops here.
  p.Off(0, kLeadCh);
  p.Off(0, kEchoCh);
  p.Bass(kBassCh, kBass, {"Em", "Em"}, "R.R.R.R.R.R.R.R.", "G1", 50);
  p.Bass(kBassCh, kBass, {"", "", "C", "D"}, "R.R.O.R.R.R.O.R.", "G1", 50);
  for (int bar = 0; bar < 4; ++bar)
    p.Hits(kKickCh, bar * 16, kKick, "x...x...x...x...", 60, 56, 40);
  p.Hits(kHatCh, 16, kHat, "o.x.o.x.o.x.o.x.", 30, 26, 14);
  p.Hits(kHatCh, 32, kHat, "x.o.x.o.x.o.x.o.x.o.x.o.x.o.x.o.", 32, 28, 18);
  p.Hits(kSnareCh, 32, kSnare, "....x.......x...", 48, 46, 28);
  p.Hits(kSnareCh, 48, kSnare, "....x...x.x.xoxX", 54, 46, 30);
  p.Chords(kPadCh, 3, kPad, {"-", "", "C", "D"}, "E4", 28);
  p.Arpeggio(kPluckCh, kPluck, chords, "0.1.2.1.0.1.2.1.", "E4", 18);
  Mix(p, false);
  return p.Build();
}

XmPattern Verse(const Bars& chords, const char* melody, bool crash, bool doubled,
                const char* arpFigure) {
  PatternBuilder p = NewPattern();
  p.Bass(kBassCh, kBass, chords, "R.R.O.R.R.R.O.R.", "G1", 52);
  p.Chords(kPadCh, 3, kPad, chords, "E4", 26, kStabs);
  p.Melody(kLeadCh, 0, kLead, melody, 44);
  if (doubled) p.Melody(kEchoCh, 0, kLead, melody, 26, -12);
  if (arpFigure) p.Arpeggio(kPluckCh, kPluck, chords, arpFigure, "E4", 18);
  Drums(p, false);
  if (crash) Crash(p);
  Mix(p, !doubled);
  return p.Build();
}

// The chorus; `lift` raises it by that many semitones, chords and melody together.
XmPattern Chorus(const char* melody, const Bars& chords = {"Am", "C", "G", "D"}, int lift = 0) {
  PatternBuilder p = NewPattern();
  p.Bass(kBassCh, kBass, chords, "R.O.R.O.R.O.R.O.", "G1", 52);
  p.Chords(kPadCh, 3, kPad, chords, "E4", 30);
  p.Melody(kLeadCh, 0, kLead, melody, 46, lift);
  p.Arpeggio(kPluckCh, kPluck, chords, "0.1.2.3.4.3.2.1.", "E4", 16);
  Drums(p, true);
  Crash(p);
  Mix(p, true);
  return p.Build();
}

XmPattern Break() {
  PatternBuilder p = NewPattern();
  const Bars chords = {"C", "D", "Em", "B7"};
  p.Bass(kBassCh, kBass, chords, "R.......R.....5.", "G1", 50);
  p.Chords(kPadCh, 3, kPad, chords, "E4", 38);
  p.Arpeggio(kPluckCh, kPluck, chords, "0123432101234321", "E4", 24);
  for (int bar = 0; bar < 3; ++bar) {
    p.Hits(kKickCh, bar * 16, kKick, "x.........x.....", 56, 52, 40);
    p.Hits(kSnareCh, bar * 16, kSnare, "........x.......", 46, 44, 26);
    p.Hits(kHatCh, bar * 16, kHat, "x.x.x.x.x.x.x.x.", 24, 20, 12);
  }
  // A slow counter-melody over the arpeggios, on the echo's channel.
  p.Melody(kEchoCh, 0, kLead,
           "G5 . . . . . . . E5 . . . . . . .  F#5 . . . . . . . A5 . . . . . . . "
           "G5 . . . . . . . . . . . B5 . . .  A5 . . . . . . . F#5 . . . D#5 . - .",
           34);
  // A snare roll that grows into the next verse.
  p.Hits(kKickCh, 48, kKick, "x...x...x...x...", 58, 56, 40);
  p.Hits(kSnareCh, 48, kSnare, "o.o.o.o.x.x.xxXX", 54, 44, 28);
  Crash(p);
  Mix(p, false);
  return p.Build();
}

// The bridge: the song drops to half time in G major, long notes over held chords, the drums
// thinned out; the player hears the race change gear.
XmPattern Bridge() {
  PatternBuilder p = NewPattern();
  const Bars chords = {"G", "D", "Em", "C"};
  p.Bass(kBassCh, kBass, chords, "R...........5...", "G1", 50);
  p.Chords(kPadCh, 3, kPad, chords, "E4", 36);
  p.Melody(kLeadCh, 0, kLead,
           "B5 . . . . . . . A5 . . . G5 . . .  F#5 . . . . . . . D5 . . . . . . . "
           "E5 . . . . . . . G5 . . . B5 . . .  C6 . . . . . . . B5 . . . A5 . - .",
           44);
  p.Arpeggio(kPluckCh, kPluck, chords, "0...2...1...2...", "E4", 16);
  for (int bar = 0; bar < 4; ++bar) {
    p.Hits(kKickCh, bar * 16, kKick, "x.........x.....", 56, 52, 40);
    p.Hits(kSnareCh, bar * 16, kSnare, "........x.......", 46, 44, 26);
    p.Hits(kHatCh, bar * 16, kHat, "x...x...x...x...", 24, 20, 12);
  }
  Crash(p);
  Mix(p, true);
  return p.Build();
}

// The bridge builds up: four on the floor again, running arpeggios and a snare roll, ending on
// F# to lift the next chorus a whole tone.
XmPattern BridgeBuild() {
  PatternBuilder p = NewPattern();
  const Bars chords = {"G", "D", "C", "F#"};
  p.Bass(kBassCh, kBass, chords, "R.R.O.R.R.R.O.R.", "G1", 52);
  p.Chords(kPadCh, 3, kPad, chords, "E4", 30, kStabs);
  p.Melody(kLeadCh, 0, kLead,
           "D6 . . . B5 . . . G5 . . . B5 . . .  A5 . . . F#5 . . . D5 . . . F#5 . . . "
           "G5 . . . E5 . . . C5 . . . E5 . G5 .  F#5 . . . . . . . A#5 . . . C#6 . . .",
           44);
  p.Arpeggio(kPluckCh, kPluck, chords, "0123432101234321", "E4", 20);
  for (int bar = 0; bar < 4; ++bar) {
    p.Hits(kKickCh, bar * 16, kKick, "x...x...x...x...", 60, 56, 40);
    p.Hits(kSnareCh, bar * 16, kSnare, bar == 3 ? "x.x.x.x.xxxxXXXX" : "....x.......x...", 54, 46,
           28);
    p.Hits(kHatCh, bar * 16, kHat, "x.o.x.o.x.o.x.o.", 32, 28, 18);
  }
  Mix(p, true);
  return p.Build();
}

// Back down to E minor before the song begins again: a turnaround over B7.
XmPattern Turnaround() {
  PatternBuilder p = NewPattern();
  const Bars chords = {"C", "D", "B7", "B7"};
  p.Bass(kBassCh, kBass, chords, "R.R.O.R.R.R.O.R.", "G1", 52);
  p.Chords(kPadCh, 3, kPad, chords, "E4", 28, kStabs);
  p.Melody(kLeadCh, 0, kLead,
           "E5 . . . G5 . . . F#5 . . . D5 . . .  F#5 . . . A5 . . . G5 . . . F#5 . . . "
           "D#5 . . . . . . . F#5 . . . B5 . . .  A5 . . . F#5 . . . D#5 . . . B4 . - .",
           42);
  p.Arpeggio(kPluckCh, kPluck, chords, "0.1.2.1.0.1.2.1.", "E4", 16);
  Drums(p, false);
  Mix(p, true);
  return p.Build();
}

std::vector<uint8_t> Compose() {
  XmModule m;
  m.Name = "Velbrix Race";
  m.Channels = kCount;
  m.Tempo = 6;
  m.Bpm = 150;
  m.Instruments = {MakeSawLead(),   MakePad(false),   MakeSawBass(),   MakePluck(), MakeKick(true),
                   MakeSnare(true), MakeHiHat(false), MakeHiHat(true), MakeCrash()};
  const Bars verse = {"Em", "C", "D", "B"};
  const Bars verse2 = {"Em", "C", "D", "Em"};
  m.Patterns = {Intro(),
                Verse(verse, kMelodyA, true, false, nullptr),
                Verse(verse2, kMelodyA2, false, false, nullptr),
                Chorus(kMelodyB),
                Break(),
                Verse(verse2, kMelodyA2, false, true, "0.1.2.3.4.3.2.1."),
                Chorus(kMelodyB2),
                Bridge(),
                BridgeBuild(),
                Chorus(kMelodyB, {"Bm", "D", "A", "E"}, 2),
                Chorus(kMelodyB2, {"Bm", "D", "A", "E"}, 2),
                Turnaround()};
  // Verses and choruses, a break, a bridge that lifts the choruses a tone, the break again and
  // back home: 15 patterns of 6.4 s, 96 s before the song begins again.
  m.Orders = {0, 1, 2, 3, 4, 1, 5, 6, 7, 8, 9, 10, 4, 5, 11};
  m.RestartPosition = 0;
  return WriteXm(m);
}

}  // namespace race

}  // namespace

std::vector<uint8_t> ComposeMenuSong() {
  return menu::Compose();
}

std::vector<uint8_t> ComposeRaceSong() {
  return race::Compose();
}

}  // namespace velbrix::datagen
