#pragma once

// Small building blocks for synthesising the game's sound effects and the songs' instruments:
// oscillators, a seeded noise source, filters, envelopes and the final level and format steps.

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/platform.h"

namespace velbrix::datagen::synth {

inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kTwoPi = 2.0 * kPi;
// Peak level of a finished sound: about -1 dBFS.
inline constexpr double kPeakLevel = 0.891;

using Signal = std::vector<double>;

// A fixed-seed white noise source (xorshift), so every build makes the same sounds.
class Noise {
 public:
  explicit Noise(uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
  uint32_t NextBits();
  // A value in -1 .. 1.
  double Next() { return NextBits() / 2147483648.0 - 1.0; }
  // A value in 0 .. 1.
  double Unit() { return NextBits() / 4294967296.0; }

 private:
  uint32_t state_;
};

// A phase-accumulating oscillator; the frequency may change every sample. Saw and square are
// band-limited so that high notes do not fizz.
class Oscillator {
 public:
  explicit Oscillator(double phase = 0.0) : phase_(phase) {}
  double Sine(double freq, double rate);
  double Saw(double freq, double rate);
  double Square(double freq, double rate, double width = 0.5);
  double Triangle(double freq, double rate);
  double Phase() const { return phase_; }

 private:
  void Advance(double dt);
  double phase_;  // 0 .. 1
};

// A resonant state-variable filter (trapezoidal integration): stays stable when its cutoff
// sweeps every sample.
class Svf {
 public:
  struct Out {
    double Low;
    double Band;
    double High;
  };
  void Set(double cutoff, double q, double rate);
  Out Process(double x);

 private:
  double g_ = 0.0, k_ = 1.0, a1_ = 1.0, a2_ = 0.0, a3_ = 0.0;
  double ic1_ = 0.0, ic2_ = 0.0;
};

// One-pole low-pass and high-pass filters.
class OnePole {
 public:
  void Set(double cutoff, double rate);
  double LowPass(double x);
  double HighPass(double x) { return x - LowPass(x); }

 private:
  double a_ = 1.0, z_ = 0.0;
};

// Envelopes over time t in seconds.
inline double Decay(double t, double tau) {
  return t < 0 ? 0.0 : std::exp(-t / tau);
}
inline double Ramp(double t, double attack) {
  return t <= 0 ? 0.0 : (t >= attack ? 1.0 : t / attack);
}
// Attack then exponential decay.
inline double Hit(double t, double attack, double tau) {
  return Ramp(t, attack) * Decay(t - attack, tau);
}
// A frequency that glides exponentially from `from` to `to` with time constant tau.
inline double Glide(double t, double from, double to, double tau) {
  return to + (from - to) * std::exp(-t / tau);
}
inline double NoteFrequency(double midiNote) {
  return 440.0 * std::pow(2.0, (midiNote - 69.0) / 12.0);
}
// A gentle saturation that keeps peaks round instead of clipping them.
inline double Soft(double x) {
  return std::tanh(x);
}

inline size_t Samples(double seconds, double rate) {
  return static_cast<size_t>(seconds * rate + 0.5);
}

// Adds `part` into `into` starting at sample `at` (growing `into` when needed).
void MixInto(Signal& into, const Signal& part, size_t at, double gain = 1.0);
// Adds `part` into the loop `into`, wrapping everything past the end round to the start, so a
// sound that rings over the loop's end carries on seamlessly at its beginning.
void MixIntoLoop(Signal& into, const Signal& part, size_t at, double gain = 1.0);
// Removes a constant offset.
void RemoveDc(Signal& s);
// Short fades at both ends against clicks.
void FadeEnds(Signal& s, double rate, double fadeIn, double fadeOut);
// Scales so that the largest magnitude is `peak`.
void Normalise(Signal& s, double peak = kPeakLevel);
double PeakOf(const Signal& s);
// The RMS of the loudest stretch of `window` samples (all of it when shorter): how loud a sound
// seems at its height, which its peak alone does not tell.
double LoudestRms(const Signal& s, size_t window);
// Scales so that LoudestRms over `window` is `rms`, but never so far that the peak passes
// `ceiling`.
void SetLoudness(Signal& s, double rms, size_t window, double ceiling = kPeakLevel);
inline double FromDb(double db) {
  return std::pow(10.0, db / 20.0);
}

// A simple subtractive voice for tunes: detuned oscillators through a low-pass filter that
// opens at the note's start ("brass" when bright, "wah" when it sweeps).
struct Voice {
  enum class Shape { Saw, Square, Triangle, Sine };
  Shape Wave = Shape::Saw;
  double Detune = 0.0;  // second oscillator, in semitones; 0 = one oscillator
  double PulseWidth = 0.5;
  double Attack = 0.01;
  double Release = 0.08;
  double Cutoff = 2000.0;     // resting cutoff in Hz
  double CutoffBoost = 2.0;   // extra cutoff at the start, as a multiple of Cutoff
  double CutoffDecay = 0.15;  // seconds for the boost to fade
  double Resonance = 0.8;
  double VibratoRate = 0.0;   // Hz
  double VibratoDepth = 0.0;  // semitones
  double VibratoDelay = 0.1;  // seconds before the vibrato starts
};
// One note of `duration` seconds plus the voice's release.
Signal RenderNote(const Voice& voice, double freq, double duration, double rate);

// Rounds to 16-bit samples (clamped).
std::vector<int16_t> ToPcm16(const Signal& s);
// Mono 16-bit little-endian PCM.
WaveData ToWave(const Signal& s, int rate);

}  // namespace velbrix::datagen::synth
