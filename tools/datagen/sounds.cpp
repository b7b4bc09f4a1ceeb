// The game's sound effects, synthesised: 22050 Hz, 16-bit mono, each at the level of its role in
// the mix.

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <string>

#include "content/game_assets.h"
#include "datagen/generated.h"
#include "datagen/sound_synth.h"

namespace velbrix::datagen {

namespace {

using namespace synth;

constexpr int kRate = 22050;
constexpr double kR = kRate;

double TimeOf(size_t i) {
  return static_cast<double>(i) / kR;
}

// Runs `step` over a loop twice and keeps the second pass, so that every filter inside it has
// settled into the loop's own repetition and the end joins the start without a click.
template <typename Step>
void ProcessLoop(Signal& s, Step step) {
  Signal out(s.size());
  for (int pass = 0; pass < 2; ++pass) {
    for (size_t i = 0; i < s.size(); ++i)
      out[i] = step(s[i], i);
  }
  s = std::move(out);
}

// Finishes a one-shot sound: no offset, no click at either end, -1 dBFS peak (the sound gets
// the level of its role later).
Signal Finish(Signal s, double fadeOut = 0.01) {
  RemoveDc(s);
  FadeEnds(s, kR, 0.0005, fadeOut);
  Normalise(s);
  return s;
}

// Rounds off the few sharpest peaks of a noisy sound so that its body is not left quiet by
// the peak level.
Signal Compress(Signal s, double drive) {
  Normalise(s, 1.0);
  for (double& v : s)
    v = Soft(drive * v) / Soft(drive);
  return s;
}

// A band of noise with its own envelope: the raw material of hits, blasts and splashes.
Signal NoiseBurst(uint32_t seed, double seconds, double cutoff, double q, double attack, double tau,
                  bool highPass = false) {
  Noise noise(seed);
  Svf filter;
  filter.Set(cutoff, q, kR);
  Signal s(Samples(seconds, kR));
  for (size_t i = 0; i < s.size(); ++i) {
    const auto out = filter.Process(noise.Next());
    s[i] = (highPass ? out.High : out.Band) * Hit(TimeOf(i), attack, tau);
  }
  return s;
}

// A sine whose pitch drops quickly: the thump under hits and explosions.
Signal Thump(double seconds, double from, double to, double glideTau, double tau) {
  Oscillator osc;
  Signal s(Samples(seconds, kR));
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = TimeOf(i);
    s[i] = osc.Sine(Glide(t, from, to, glideTau), kR) * Hit(t, 0.001, tau);
  }
  return s;
}

// Decaying sine partials: bells, pings, clanks and the clock.
struct Partial {
  double Freq;
  double Gain;
  double Tau;
};
Signal Partials(double seconds, const std::vector<Partial>& partials, uint32_t seed,
                double attack = 0.0005) {
  Noise noise(seed);
  Signal s(Samples(seconds, kR));
  for (const Partial& p : partials) {
    Oscillator osc(noise.Unit());
    for (size_t i = 0; i < s.size(); ++i)
      s[i] += p.Gain * osc.Sine(p.Freq, kR) * Hit(TimeOf(i), attack, p.Tau);
  }
  return s;
}

// Sparse crackles whose density falls off over `tau` seconds: debris and crunch.
Signal Crackle(uint32_t seed, double seconds, double density, double tau, double cutoff) {
  Noise noise(seed);
  Svf filter;
  filter.Set(cutoff, 1.2, kR);
  Signal s(Samples(seconds, kR));
  double spark = 0.0;
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = TimeOf(i);
    if (noise.Unit() < density / kR * Decay(t, tau)) spark = 0.4 + 0.6 * noise.Unit();
    spark *= 0.985;
    s[i] = filter.Process(noise.Next() * spark).Band;
  }
  return s;
}

// ---------------------------------------------------------------------------------------------

// A clean two-step blip for buttons.
Signal MakeButtonBlip() {
  Signal s(Samples(0.09, kR));
  Oscillator osc;
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = TimeOf(i);
    const double f = t < 0.03 ? 1318.5 : 1760.0;
    const double env = Ramp(t, 0.002) * (t < 0.03 ? 0.8 : Decay(t - 0.03, 0.02));
    const double x = osc.Sine(f, kR);
    s[i] = (x + 0.15 * x * x * x) * env;
  }
  return Finish(s, 0.005);
}

// The engine: four uneven firing pops per turn over a low hum, with a little exhaust rasp. The
// loop holds a whole number of turns, and its filters run round it, so it repeats seamlessly.
Signal MakeEngine() {
  constexpr size_t kFiring = 300;         // samples between two pops: 73.5 Hz
  constexpr size_t kTurn = kFiring * 4;   // four cylinders
  constexpr size_t kLength = kTurn * 12;  // 0.65 s
  constexpr std::array<double, 4> kCylinder = {1.0, 0.82, 0.93, 0.76};
  Signal s(kLength, 0.0);
  Noise noise(0xE9619E);
  Signal rasp(kLength);
  for (double& v : rasp)
    v = noise.Next();
  Svf raspFilter;
  raspFilter.Set(700.0, 0.9, kR);
  ProcessLoop(rasp, [&](double x, size_t) { return raspFilter.Process(x).Band; });

  const double turn = static_cast<double>(kTurn);
  for (size_t i = 0; i < kLength; ++i) {
    const size_t inFiring = i % kFiring;
    const size_t cylinder = (i % kTurn) / kFiring;
    const double tp = static_cast<double>(inFiring) / kR;
    // A pop rings at 190 Hz and dies away before the next one.
    const double pop =
        kCylinder[cylinder] * std::sin(kTwoPi * 190.0 * tp) * Hit(tp, 0.0004, 0.0035);
    const double phase = static_cast<double>(i % kTurn) / turn;  // one turn
    const double hum = 0.55 * std::sin(kTwoPi * 4.0 * phase) + 0.3 * std::sin(kTwoPi * phase) +
                       0.2 * std::sin(kTwoPi * 8.0 * phase + 0.7);
    const double gate = 0.5 + 0.5 * std::cos(kTwoPi * 4.0 * phase);  // rasp follows the pops
    // A slow swell, three times round the loop, keeps it from sounding frozen.
    const double swell = 1.0 + 0.08 * std::sin(kTwoPi * 3.0 * i / static_cast<double>(kLength));
    s[i] = swell * (0.9 * pop + 0.45 * hum + 0.5 * gate * rasp[i]);
  }
  Svf tone;
  tone.Set(1100.0, 0.6, kR);
  OnePole rumble;
  rumble.Set(25.0, kR);
  ProcessLoop(s,
              [&](double x, size_t) { return Soft(1.4 * rumble.HighPass(tone.Process(x).Low)); });
  RemoveDc(s);
  Normalise(s);
  return s;
}

// The machine gun: four shots 110 ms apart (close to the gun's real rate), each with a crack, a
// burst and a thump; the tail of the last shot wraps round under the first.
Signal MakeGunRattle() {
  constexpr int kShots = 4;
  const size_t spacing = Samples(0.11, kR);
  Signal s(spacing * kShots, 0.0);
  for (int k = 0; k < kShots; ++k) {
    const double vary = 1.0 + 0.06 * ((k * 7) % 3 - 1);
    Signal shot = NoiseBurst(0x5A0700 + k, 0.14, 2300.0 * vary, 0.9, 0.0004, 0.012);
    MixInto(shot, NoiseBurst(0x5A0800 + k, 0.14, 1200.0, 0.7, 0.001, 0.03), 0, 1.0);
    MixInto(shot, Thump(0.14, 240.0 * vary, 90.0, 0.012, 0.025), 0, 0.55);
    for (double& v : shot)
      v = Soft(2.0 * v);
    MixIntoLoop(s, shot, spacing * k, k == 0 ? 1.0 : 0.9 + 0.03 * k);
  }
  RemoveDc(s);
  // Each shot's first crack is rounded off, so that the rattle is not thin beside its peaks.
  return Compress(s, 2.0);
}

// A rocket leaving its tube: a pop, then a short noise whoosh sweeping up and away. Rockets
// fly every 200 ms while fire is held, and each launch cuts the last one off, so the whole
// sound is over within 200 ms.
Signal MakeRocketLaunch() {
  Signal s(Samples(0.2, kR));
  Noise noise(0x70C4E7);
  Svf sweep;
  OnePole hissFilter;
  hissFilter.Set(5000.0, kR);
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = TimeOf(i);
    const double cutoff =
        t < 0.06 ? 400.0 * std::pow(8.0, t / 0.06) : Glide(t - 0.06, 3200.0, 1500.0, 0.06);
    sweep.Set(cutoff, 1.6, kR);
    const double n = noise.Next();
    const double whoosh = sweep.Process(n).Band * Hit(t, 0.012, 0.045);
    const double hiss = hissFilter.HighPass(n) * 0.25 * Hit(t, 0.004, 0.03);
    s[i] = whoosh + hiss;
  }
  MixInto(s, Thump(0.1, 160.0, 55.0, 0.015, 0.025), 0, 0.8);
  MixInto(s, NoiseBurst(0x70C4E8, 0.04, 3000.0, 0.8, 0.0003, 0.005), 0, 0.5);
  for (double& v : s)
    v = Soft(1.3 * v);
  return Finish(Compress(s, 2.0), 0.04);
}

// A bullet striking the player's car: a clank of inharmonic metal partials over an impact. A
// turret's volleys come 400 ms apart, and the clank has rung out well before.
Signal MakeMetalClank() {
  Signal s = Partials(0.3,
                      {{392.0, 1.0, 0.11},
                       {1013.0, 0.7, 0.075},
                       {1637.0, 0.5, 0.055},
                       {2471.0, 0.35, 0.04},
                       {3307.0, 0.25, 0.03}},
                      0xC1A4C);
  MixInto(s, NoiseBurst(0xC1A4D, 0.05, 3200.0, 0.9, 0.0003, 0.006), 0, 1.6);
  MixInto(s, Thump(0.1, 170.0, 85.0, 0.01, 0.025), 0, 1.0);
  for (double& v : s)
    v = Soft(1.3 * v);
  return Finish(Compress(s, 2.0), 0.04);
}

// A small hit on a road object: a short bright ping with a tick, over within the 100 ms between
// two shots of the gun.
Signal MakeSmallHit() {
  Signal s =
      Partials(0.09, {{1790.0, 1.0, 0.018}, {2930.0, 0.6, 0.013}, {4410.0, 0.35, 0.008}}, 0xB5);
  MixInto(s, NoiseBurst(0xB6, 0.03, 2500.0, 0.7, 0.0002, 0.004, true), 0, 0.7);
  MixInto(s, Thump(0.05, 300.0, 150.0, 0.008, 0.012), 0, 0.6);
  return Finish(Compress(s, 3.0), 0.015);
}

// A chime note: sine with a quieter octave, ringing out.
Signal Chime(double freq, double seconds, double tau) {
  return Partials(seconds,
                  {{freq, 1.0, tau}, {freq * 2.0, 0.3, tau * 0.5}, {freq * 3.0, 0.08, tau * 0.3}},
                  static_cast<uint32_t>(freq), 0.003);
}

// A bonus picked up: a bright rising arpeggio, C E G C.
Signal MakeBonusArpeggio() {
  Signal s;
  const double notes[] = {84, 88, 91, 96};
  for (int k = 0; k < 4; ++k)
    MixInto(s, Chime(NoteFrequency(notes[k]), 0.45, k == 3 ? 0.14 : 0.07), Samples(0.055 * k, kR),
            k == 3 ? 1.0 : 0.8);
  // A soft echo of the top note.
  MixInto(s, Chime(NoteFrequency(96), 0.25, 0.06), Samples(0.33, kR), 0.25);
  return Finish(Compress(s, 1.5), 0.03);
}

// A bonus lost: a square tone sliding down with a wobble.
Signal MakeFallingTone() {
  Signal s(Samples(0.6, kR));
  Oscillator osc;
  Svf filter;
  filter.Set(2200.0, 0.7, kR);
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = TimeOf(i);
    const double f = 880.0 * std::pow(0.2, t / 0.55) * (1.0 + 0.025 * std::sin(kTwoPi * 9.0 * t));
    const double env = Ramp(t, 0.006) * (t < 0.4 ? 1.0 : Decay(t - 0.4, 0.06));
    s[i] = filter.Process(osc.Square(f, kR, 0.35)).Low * env;
  }
  return Finish(s, 0.02);
}

// An explosion: a low-passed noise blast whose brightness falls, a deep thump and debris.
Signal Explosion(uint32_t seed, double seconds, double size) {
  Signal s(Samples(seconds, kR));
  Noise noise(seed);
  Svf blast;
  OnePole rumbleFilter;
  rumbleFilter.Set(180.0, kR);
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = TimeOf(i);
    blast.Set(Glide(t, 4200.0, 250.0, 0.2 * size), 0.7, kR);
    const double n = noise.Next();
    const double body = blast.Process(n).Low * Hit(t, 0.002, 0.22 * size);
    const double rumble = rumbleFilter.LowPass(n) * 3.0 * Hit(t, 0.02, 0.45 * size);
    s[i] = body + rumble;
  }
  MixInto(s, Thump(seconds, 110.0 / size, 38.0 / size, 0.06, 0.16 * size), 0, 1.2);
  MixInto(s, Crackle(seed + 1, seconds, 160.0, 0.25 * size, 1600.0), Samples(0.03, kR), 1.2);
  for (double& v : s)
    v = Soft(1.6 * v);
  return s;
}

Signal MakeWallExplosion() {
  return Finish(Explosion(0xB00A, 1.0, 1.0), 0.15);
}

// The player's car blowing up: a bigger, longer explosion with a second blast just behind.
Signal MakePlayerExplosion() {
  Signal s = Explosion(0xCA4B00, 1.9, 1.6);
  MixInto(s, Explosion(0xCA4B01, 1.2, 1.1), Samples(0.09, kR), 0.7);
  return Finish(Compress(s, 2.0), 0.3);
}

// A splash: a noise burst, a spray of hiss, a plunk and bubbles.
Signal MakeSplash() {
  Signal s(Samples(0.75, kR));
  Noise noise(0x3A7E4);
  Svf splash;
  Svf spray;
  spray.Set(4000.0, 0.7, kR);
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = TimeOf(i);
    splash.Set(Glide(t, 2600.0, 700.0, 0.08), 0.9, kR);
    const double n = noise.Next();
    s[i] = splash.Process(n).Band * Hit(t, 0.008, 0.11) +
           0.35 * spray.Process(n).High * Hit(t, 0.03, 0.22);
  }
  MixInto(s, Thump(0.2, 190.0, 120.0, 0.04, 0.05), 0, 0.8);
  // Bubbles: short chirps that rise, at fixed pseudo-random moments.
  for (int k = 0; k < 14; ++k) {
    const double at = 0.04 + 0.45 * noise.Unit();
    const double f0 = 500.0 + 900.0 * noise.Unit();
    Signal bubble(Samples(0.05, kR));
    Oscillator osc;
    for (size_t i = 0; i < bubble.size(); ++i) {
      const double t = TimeOf(i);
      bubble[i] = osc.Sine(f0 * (1.0 + 8.0 * t), kR) * Hit(t, 0.002, 0.015);
    }
    MixInto(s, bubble, Samples(at, kR), 0.35 * Decay(at, 0.3));
  }
  return Finish(Compress(s, 2.5), 0.05);
}

// Tyres over spikes: a crunch of crackles and a pop, then air hissing out.
Signal MakePuncture() {
  Signal s(Samples(0.85, kR));
  Noise noise(0x591CE);
  Svf hiss;
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = TimeOf(i);
    hiss.Set(Glide(t, 4600.0, 2500.0, 0.25), 1.2, kR);
    const double flutter = 1.0 + 0.25 * std::sin(kTwoPi * 23.0 * t);
    s[i] = 0.6 * hiss.Process(noise.Next()).Band * Hit(t - 0.03, 0.03, 0.3) * flutter;
  }
  MixInto(s, Crackle(0x591CF, 0.18, 2500.0, 0.05, 2600.0), 0, 2.2);
  MixInto(s, Thump(0.1, 260.0, 90.0, 0.015, 0.02), 0, 0.8);
  return Finish(Compress(s, 2.5), 0.08);
}

// A clock tick: a short woodblock knock under a bright, steady pip, so that it is heard through
// the engine and the gun without a loud peak. After the finish the ticks come every 100 ms, and
// each one has died away by then.
Signal MakeTick() {
  Signal s(Samples(0.09, kR));
  Oscillator pip;
  Oscillator octave;
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = TimeOf(i);
    const double env = Ramp(t, 0.002) * (t < 0.06 ? 1.0 : Decay(t - 0.06, 0.008));
    s[i] = env * (pip.Sine(1975.5, kR) + 0.25 * octave.Sine(3951.0, kR));
  }
  MixInto(s, Partials(0.05, {{940.0, 0.6, 0.008}, {1250.0, 0.5, 0.006}}, 0x71C), 0, 0.35);
  MixInto(s, NoiseBurst(0x71D, 0.01, 4000.0, 0.8, 0.0001, 0.0012), 0, 0.15);
  return Finish(s, 0.015);
}

// Places notes of a tune: (start, MIDI note, length) in seconds.
struct TuneNote {
  double Start;
  double Note;
  double Length;
  double Gain = 1.0;
};
Signal PlayTune(const Voice& voice, const std::vector<TuneNote>& notes) {
  Signal s;
  for (const TuneNote& n : notes)
    MixInto(s, RenderNote(voice, NoteFrequency(n.Note), n.Length, kR), Samples(n.Start, kR),
            n.Gain);
  return s;
}

Voice Brass() {
  Voice v;
  v.Wave = Voice::Shape::Saw;
  v.Detune = 0.1;
  v.Attack = 0.018;
  v.Release = 0.12;
  v.Cutoff = 1500.0;
  v.CutoffBoost = 1.6;
  v.CutoffDecay = 0.2;
  v.Resonance = 0.9;
  v.VibratoRate = 5.5;
  v.VibratoDepth = 0.12;
  v.VibratoDelay = 0.25;
  return v;
}

// The finish line: a short brass fanfare ending on a full C major chord and a cymbal.
Signal MakeFanfare() {
  const Voice brass = Brass();
  Signal s = PlayTune(brass, {{0.00, 67, 0.11},
                              {0.13, 72, 0.11},
                              {0.26, 76, 0.11},
                              {0.39, 79, 0.28},
                              {0.70, 76, 0.11},
                              {0.83, 79, 0.8},
                              {0.83, 76, 0.8, 0.6},
                              {0.83, 72, 0.8, 0.6},
                              {0.83, 48, 0.8, 0.7}});
  MixInto(s, NoiseBurst(0xF1415, 1.2, 6000.0, 0.6, 0.002, 0.35, true), Samples(0.83, kR), 0.25);
  return Finish(s, 0.1);
}

// Time over: a falling four-note phrase in square tones over a low A.
Signal MakeTimeOverJingle() {
  Voice lead;
  lead.Wave = Voice::Shape::Square;
  lead.PulseWidth = 0.4;
  lead.Attack = 0.008;
  lead.Release = 0.1;
  lead.Cutoff = 2400.0;
  lead.CutoffBoost = 1.0;
  lead.VibratoRate = 6.0;
  lead.VibratoDepth = 0.15;
  lead.VibratoDelay = 0.2;
  Signal s =
      PlayTune(lead, {{0.00, 76, 0.13}, {0.16, 74, 0.13}, {0.32, 72, 0.13}, {0.48, 69, 0.6}});
  Voice bass = lead;
  bass.Wave = Voice::Shape::Triangle;
  MixInto(s, PlayTune(bass, {{0.48, 45, 0.6}}), 0, 0.9);
  return Finish(s, 0.05);
}

// Game over: the sad "wah wah wah waaah" of a muted horn sliding down by half steps.
Signal MakeGameOverJingle() {
  Voice horn = Brass();
  horn.Cutoff = 500.0;
  horn.CutoffBoost = 3.5;
  horn.CutoffDecay = 0.22;
  horn.Resonance = 2.0;
  horn.VibratoDepth = 0.25;
  horn.VibratoDelay = 0.3;
  Signal s =
      PlayTune(horn, {{0.00, 67, 0.32}, {0.40, 66, 0.32}, {0.80, 65, 0.32}, {1.20, 64, 1.0}});
  Voice low = horn;
  low.Wave = Voice::Shape::Triangle;
  MixInto(s, PlayTune(low, {{1.20, 40, 1.0}}), 0, 0.8);
  return Finish(s, 0.1);
}

// The mix, by role: how loud each kind of sound is, as the RMS of its loudest 100 ms in dBFS.
// The race song lies under everything at about -32 dBFS RMS (the music player's gain); the
// engine and the gun sit with it; what the player must not miss (the clock, a bonus lost, the
// own car blowing up) stands well above the engine and the gun. At these levels everything that
// can sound at once in a race stays below full scale.
namespace level {
constexpr double kEngine = -31.0;           // hums under the whole race
constexpr double kGun = -28.0;              // the gun loop, for as long as fire is held
constexpr double kRocket = -24.0;           // a rocket launch
constexpr double kSmallHit = -25.0;         // the player's shot hits a road object
constexpr double kHit = -18.0;              // hostile fire hits the player's car
constexpr double kExplosion = -21.0;        // a road object blows up
constexpr double kPlayerExplosion = -16.0;  // the player's own car blows up
constexpr double kHazard = -18.0;           // water and spikes
constexpr double kBonus = -21.0;            // a bonus picked up
constexpr double kBonusLost = -15.0;        // a bonus runs out
constexpr double kInterface = -18.0;        // the menu buttons
constexpr double kJingle = -17.0;           // finish, time over and game over
constexpr double kClock = -19.0;            // the last ten seconds, the time bonus
}  // namespace level

// Loudness is measured over this stretch of time.
constexpr double kLoudnessWindow = 0.1;

GeneratedSound Item(const std::string& name, bool looped, int32_t maxPlaying, Signal s,
                    double loudness) {
  SetLoudness(s, FromDb(loudness), Samples(kLoudnessWindow, kR));
  GeneratedSound sound;
  sound.Name = name;
  sound.Looped = looped;
  sound.MaxPlayingCount = maxPlaying;
  sound.Wave = ToWave(s, kRate);
  return sound;
}

// How each sound the game plays is made, how many copies of it may sound at once and how loud
// it is.
struct SoundMaker {
  const char* Name;
  int32_t MaxPlaying;
  Signal (*Make)();
  double Loudness;
};
constexpr SoundMaker kMakers[] = {
    {"B_Act", 2, MakeButtonBlip, level::kInterface},
    {"Engine", 1, MakeEngine, level::kEngine},
    {"Shot", 1, MakeGunRattle, level::kGun},
    {"ShotR", 3, MakeRocketLaunch, level::kRocket},
    {"Bullet", 3, MakeMetalClank, level::kHit},
    {"BulletSmall", 4, MakeSmallHit, level::kSmallHit},
    {"Bonus", 2, MakeBonusArpeggio, level::kBonus},
    {"BonusLost", 2, MakeFallingTone, level::kBonusLost},
    {"WallExplosion", 3, MakeWallExplosion, level::kExplosion},
    {"PlayerExplosion", 1, MakePlayerExplosion, level::kPlayerExplosion},
    {"Water", 2, MakeSplash, level::kHazard},
    {"Spike", 2, MakePuncture, level::kHazard},
    {"Tick", 1, MakeTick, level::kClock},
    {"Finish", 1, MakeFanfare, level::kJingle},
    {"TimeOver", 1, MakeTimeOverJingle, level::kJingle},
    {"GameOver", 1, MakeGameOverJingle, level::kJingle},
};

}  // namespace

std::vector<GeneratedSound> GenerateSounds() {
  // The sounds the game plays, in its order, looped as it needs them.
  std::vector<GeneratedSound> sounds;
  for (const SoundNeed& need : SoundNeeds()) {
    const SoundMaker* maker = nullptr;
    for (const SoundMaker& m : kMakers) {
      if (need.Name == m.Name) maker = &m;
    }
    if (maker == nullptr) throw std::runtime_error("no sound is made for \"" + need.Name + "\"");
    sounds.push_back(
        Item(need.Name, need.Looped, maker->MaxPlaying, maker->Make(), maker->Loudness));
  }
  return sounds;
}

}  // namespace velbrix::datagen
