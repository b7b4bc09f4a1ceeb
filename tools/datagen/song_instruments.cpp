/*
 * Synthesises every instrument of the songs as 16-bit XM samples. Drums and the bell and pluck are
 * one-shot signals built sample by sample from oscillators, seeded noise and state-variable
 * filters. The looped tones go through RenderTone, which sums sine harmonics whose cycle counts
 * fit the loop exactly. Every sample then passes through MakeSample, which removes DC, normalises
 * to 0.95, converts to PCM and sets relative note and fine tune. Single wraps one sample in an
 * instrument, and the callers then add volume envelopes, sustain points, fade-out and vibrato.
 */
#include "datagen/song_instruments.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "datagen/sound_synth.h"

namespace velbrix::datagen {

namespace {

using namespace synth;

// Playback rate of a sample on C-4 when relative note and fine tune are 0.
constexpr double kC4Rate = 8363.0;
// Frequency of middle C in Hz, which every sample is tuned to sound on C-4.
constexpr double kMiddleC = 261.6255653;

// Sets relative note and fine tune so that a sample recorded at `rate`, sounding at `pitch`,
// plays middle C on C-4.
void Tune(XmSample& s, double rate, double pitch) {
  // Worked example: a drum at 44100 Hz with pitch kMiddleC gives 12 * log2(44100 / 8363) ≈ 28.79,
  // so RelativeNote 29 and FineTune round(-0.21 * 128) = -27, in 1/128-semitone steps.
  const double semitones = 12.0 * std::log2(kMiddleC * rate / (pitch * kC4Rate));
  const double whole = std::round(semitones);
  s.RelativeNote = static_cast<int8_t>(whole);
  s.FineTune =
      static_cast<int8_t>(std::clamp(std::round((semitones - whole) * 128.0), -128.0, 127.0));
}

// DC is removed before normalising, so the 0.95 peak scaling measures the centred signal. `data`
// is taken by value and the callers move their signals in.
XmSample MakeSample(const char* name, Signal data, double rate, double pitch) {
  RemoveDc(data);
  Normalise(data, 0.95);
  XmSample s;
  s.Name = name;
  s.Data = ToPcm16(data);
  Tune(s, rate, pitch);
  return s;
}

XmInstrument Single(const char* name, XmSample sample) {
  XmInstrument ins;
  ins.Name = name;
  ins.Samples.push_back(std::move(sample));
  return ins;
}

double TimeAt(size_t i, double rate) {
  return static_cast<double>(i) / rate;
}

// ---------------------------------------------------------------------------------------------
// Looped tones, built from sine harmonics: every oscillator makes a whole number of cycles in
// the loop, so the loop repeats exactly; the brightness sweeps down during the onset and then
// holds still, so the loop has no seam.

struct ToneRecipe {
  // Sample rate of the rendered sample; the fundamental of each oscillator is Cycles[k] * Rate /
  // LoopLength.
  int Rate = 44100;
  size_t LoopLength = 11025;
  // Example: 10 cycles in 3392 samples at 22050 Hz is 65.0 Hz.
  std::vector<int> Cycles;  // per oscillator: cycles in one loop
  // Amplitude of harmonic h, with 1 the fundamental; a zero skips that harmonic entirely.
  std::function<double(int)> Harmonic;
  double Onset = 0.1;  // seconds before the loop starts
  double BrightCutoff = 4000.0;
  double RestCutoff = 2000.0;
  double Q = 0.7;
  // Only harmonics below this frequency are rendered.
  double MaxFreq = 9000.0;
  bool RandomPhases = false;
  // Extra sound during the onset only (a breath, a pick); it has to fade to 0 by its end.
  std::function<double(double t)> OnsetNoise;
};

// Magnitude of a second-order low-pass at f. At f = 0 it is 1 and at f = cutoff it equals q. At f
// = 2 * cutoff with q 0.7 it is 1 / sqrt(9 + 8.16) ≈ 0.24.
double LowPassGain(double f, double cutoff, double q) {
  const double x = f / cutoff;
  return 1.0 / std::sqrt((1.0 - x * x) * (1.0 - x * x) + (x / q) * (x / q));
}

// Each oscillator adds its harmonics sample by sample, filtered by a cutoff that sweeps from
// BrightCutoff down to RestCutoff over the onset. The loop is then marked to start right after the
// onset.
XmSample RenderTone(const char* name, const ToneRecipe& recipe, uint32_t seed) {
  const double rate = recipe.Rate;
  const size_t onset = Samples(recipe.Onset, rate);
  const size_t total = onset + recipe.LoopLength;
  const double loop = static_cast<double>(recipe.LoopLength);
  Signal out(total, 0.0);
  Noise noise(seed);
  double meanCycles = 0.0;
  for (int k : recipe.Cycles)
    meanCycles += k;
  // The mean cycle count sets the tuning pitch. For Cycles {65, 66} at 44100 Hz in 11025 samples
  // the oscillators are 260 and 264 Hz, and the sample is tuned to 262 Hz.
  meanCycles /= static_cast<double>(recipe.Cycles.size());

  for (int k : recipe.Cycles) {
    const double f0 = k * rate / loop;
    // Example: a 65 Hz fundamental with MaxFreq 4000 renders harmonics 1 to 61.
    for (int h = 1; h * f0 < recipe.MaxFreq; ++h) {
      const double amp = recipe.Harmonic(h);
      if (amp == 0.0) continue;
      const double phase0 = recipe.RandomPhases ? noise.Unit() : 0.0;
      const double restGain = LowPassGain(h * f0, recipe.RestCutoff, recipe.Q);
      // Cycles of this harmonic per sample, kept exact over the loop.
      const int64_t cyclesPerLoop = static_cast<int64_t>(h) * k;
      for (size_t i = 0; i < total; ++i) {
        double gain = restGain;
        if (i < onset) {
          // x falls from 1 to near 0 across the onset, and cubing it makes the cutoff drop fast at
          // first. Halfway through, x³ = 0.125, so the cutoff is RestCutoff plus an eighth of the
          // gap.
          const double x = 1.0 - static_cast<double>(i) / static_cast<double>(onset);
          const double cutoff =
              recipe.RestCutoff + (recipe.BrightCutoff - recipe.RestCutoff) * x * x * x;
          gain = LowPassGain(h * f0, cutoff, recipe.Q);
        }
        // The phase is kept as an integer position modulo the loop. At i = onset + LoopLength it
        // comes back to the value it had at i = onset, so the loop repeats bit for bit with no
        // floating-point drift.
        const int64_t pos =
            (static_cast<int64_t>(i) * cyclesPerLoop) % static_cast<int64_t>(recipe.LoopLength);
        out[i] += amp * gain * std::sin(kTwoPi * (static_cast<double>(pos) / loop + phase0));
      }
    }
  }
  // Noise is added only before the loop start, so the looped part stays purely periodic.
  if (recipe.OnsetNoise) {
    for (size_t i = 0; i < onset; ++i)
      out[i] += recipe.OnsetNoise(TimeAt(i, rate));
  }
  XmSample s = MakeSample(name, std::move(out), rate, meanCycles * rate / loop);
  s.LoopStart = static_cast<uint32_t>(onset);
  s.LoopLength = static_cast<uint32_t>(recipe.LoopLength);
  return s;
}

double SawHarmonic(int h) {
  // Odd harmonics positive, even ones negative, each at 1/h.
  return (h % 2 ? 1.0 : -1.0) / h;
}
double SquareHarmonic(int h) {
  return h % 2 ? 1.0 / h : 0.0;
}
// Odd harmonics only, at 1/h², with the sign alternating: +1, -1/9, +1/25.
double TriangleHarmonic(int h) {
  if (h % 2 == 0) return 0.0;
  return ((h / 2) % 2 ? -1.0 : 1.0) / (static_cast<double>(h) * h);
}

// Turns a braced list of points into the vector type that the envelope fields take.
std::vector<XmEnvelopePoint> Envelope(std::initializer_list<XmEnvelopePoint> points) {
  return points;
}

// ---------------------------------------------------------------------------------------------
// Drums (one-shot samples at 44100 Hz).

constexpr double kDrumRate = 44100.0;

}  // namespace

// Sine body whose frequency comes from Glide, plus a band-passed noise click with a much shorter
// Hit envelope. Soft shapes the sum, and each variant has its own lengths, gains and noise seed.
XmInstrument MakeKick(bool punchy) {
  const double seconds = punchy ? 0.35 : 0.45;
  Signal s(Samples(seconds, kDrumRate));
  Oscillator osc;
  Noise noise(punchy ? 0x4B1C : 0x4B1D);
  Svf click;
  click.Set(3000.0, 0.7, kDrumRate);
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = TimeAt(i, kDrumRate);
    const double f = punchy ? Glide(t, 190.0, 50.0, 0.028) : Glide(t, 130.0, 46.0, 0.035);
    const double body = osc.Sine(f, kDrumRate) * Hit(t, 0.0015, punchy ? 0.12 : 0.16);
    const double tick = click.Process(noise.Next()).Band * Hit(t, 0.0002, 0.002);
    s[i] = Soft((punchy ? 1.9 : 1.3) * body + (punchy ? 0.6 : 0.25) * tick);
  }
  FadeEnds(s, kDrumRate, 0.0, 0.02);
  return Single("Kick", MakeSample("Kick", std::move(s), kDrumRate, kMiddleC));
}

// Sine and triangle tone under a short envelope, plus band-passed noise rattle. The bright variant
// raises the band centre and mixes in some high-pass output.
XmInstrument MakeSnare(bool bright) {
  Signal s(Samples(0.3, kDrumRate));
  Oscillator body, overtone;
  Noise noise(bright ? 0x54A4E : 0x54A4F);
  Svf band;
  band.Set(bright ? 4200.0 : 2600.0, 0.5, kDrumRate);
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = TimeAt(i, kDrumRate);
    const double tone = 0.7 * body.Sine(Glide(t, 230.0, 180.0, 0.02), kDrumRate) +
                        0.25 * overtone.Triangle(330.0, kDrumRate);
    const auto n = band.Process(noise.Next());
    const double rattle = (bright ? n.Band + 0.3 * n.High : n.Band) * Hit(t, 0.0008, 0.075);
    s[i] = Soft(1.4 * (tone * Hit(t, 0.001, 0.045) + (bright ? 1.6 : 1.2) * rattle));
  }
  FadeEnds(s, kDrumRate, 0.0, 0.03);
  return Single("Snare", MakeSample("Snare", std::move(s), kDrumRate, kMiddleC));
}

namespace {

// The metallic noise of cymbals: six square waves at clashing pitches, high-passed.
Signal Metal(double seconds, double tau, uint32_t seed, double brightness) {
  // Each frequency is doubled when played, giving 526 to 1690 Hz.
  static constexpr double kFreqs[] = {263.0, 400.0, 421.0, 474.0, 587.0, 845.0};
  Signal s(Samples(seconds, kDrumRate));
  Noise noise(seed);
  Oscillator osc[6];
  Svf band, high;
  band.Set(8500.0 * brightness, 0.9, kDrumRate);
  high.Set(6000.0 * brightness, 0.7, kDrumRate);
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = TimeAt(i, kDrumRate);
    double x = 0.4 * noise.Next();
    for (int k = 0; k < 6; ++k)
      x += 0.3 * osc[k].Square(kFreqs[k] * 2.0, kDrumRate);
    // Band-pass then high-pass, so only the upper part of the square-wave and noise mix remains.
    s[i] = high.Process(band.Process(x).Band).High * Hit(t, 0.0005, tau);
  }
  return s;
}

}  // namespace

XmInstrument MakeHiHat(bool open) {
  // Open and closed hats differ only in length, decay and seed.
  Signal s = open ? Metal(0.5, 0.14, 0x0A1, 1.0) : Metal(0.09, 0.018, 0xC1, 1.0);
  FadeEnds(s, kDrumRate, 0.0, open ? 0.05 : 0.015);
  const char* name = open ? "Open Hat" : "Closed Hat";
  return Single(name, MakeSample(name, std::move(s), kDrumRate, kMiddleC));
}

XmInstrument MakeCrash() {
  // Brightness 0.7 moves Metal's filters down to 5950 and 4200 Hz. A separate high-passed noise
  // wash is added on top.
  Signal s = Metal(1.6, 0.5, 0xC4A5, 0.7);
  Noise noise(0xC4A6);
  Svf wash;
  wash.Set(5000.0, 0.5, kDrumRate);
  for (size_t i = 0; i < s.size(); ++i)
    s[i] += 0.5 * wash.Process(noise.Next()).High * Hit(TimeAt(i, kDrumRate), 0.002, 0.45);
  FadeEnds(s, kDrumRate, 0.0, 0.2);
  return Single("Crash", MakeSample("Crash", std::move(s), kDrumRate, kMiddleC));
}

// ---------------------------------------------------------------------------------------------

XmInstrument MakeRoundBass() {
  ToneRecipe recipe;
  recipe.Rate = 22050;
  recipe.LoopLength = 3392;  // 10 cycles: 65.0 Hz
  recipe.Cycles = {10};
  recipe.Harmonic = [](int h) {
    // Example: h = 2 gives 0.1 * -0.5 = -0.05, and h = 3 gives 0.35 * -1/9 + 0.1 / 3 ≈ -0.006, so
    // this bass is mostly fundamental.
    return h == 1 ? 1.0 : 0.35 * TriangleHarmonic(h) + 0.1 * SawHarmonic(h);
  };
  recipe.Onset = 0.12;
  recipe.BrightCutoff = 1400.0;
  recipe.RestCutoff = 420.0;
  recipe.Q = 0.8;
  recipe.MaxFreq = 4000.0;
  XmInstrument ins = Single("Round Bass", RenderTone("Round Bass", recipe, 0xBA55));
  ins.VolumeEnvelope = Envelope({{0, 64}, {14, 46}, {24, 0}});
  // The sustain index picks the point {14, 46}, where the envelope holds while the note is held.
  ins.VolumeSustain = 1;
  ins.FadeOut = 1500;
  return ins;
}

XmInstrument MakeSawBass() {
  ToneRecipe recipe;
  recipe.Rate = 22050;
  recipe.LoopLength = 3392;
  recipe.Cycles = {10};
  // `(h == 1)` converts to 0 or 1, so the square part lifts only the fundamental, to 1.5.
  recipe.Harmonic = [](int h) { return SawHarmonic(h) + 0.5 * SquareHarmonic(h) * (h == 1); };
  recipe.Onset = 0.16;
  recipe.BrightCutoff = 3200.0;
  recipe.RestCutoff = 520.0;
  recipe.Q = 1.6;
  recipe.MaxFreq = 5500.0;
  XmInstrument ins = Single("Saw Bass", RenderTone("Saw Bass", recipe, 0xBA56));
  ins.VolumeEnvelope = Envelope({{0, 64}, {10, 40}, {18, 0}});
  ins.VolumeSustain = 1;
  ins.FadeOut = 2500;
  return ins;
}

XmInstrument MakeFluteLead() {
  ToneRecipe recipe;
  recipe.Rate = 44100;
  recipe.LoopLength = 11025;
  // The 260 and 264 Hz oscillators beat 4 times a second.
  recipe.Cycles = {65, 66};  // a slow, gentle chorus
  recipe.Harmonic = [](int h) {
    return h == 1 ? 1.0 : (h == 2 ? 0.18 : 0.6 * TriangleHarmonic(h));
  };
  recipe.Onset = 0.08;
  recipe.BrightCutoff = 5000.0;
  recipe.RestCutoff = 2600.0;
  recipe.Q = 0.7;
  recipe.MaxFreq = 9000.0;
  Noise breath(0xF1);
  Svf breathFilter;
  breathFilter.Set(2500.0, 0.8, 44100.0);
  // The lambda captures the noise and filter by copy and is mutable, so its copies keep their
  // state across the per-sample calls. The last factor reaches 0 at 0.08 s, the Onset length,
  // which meets the recipe's fade rule.
  recipe.OnsetNoise = [=](double t) mutable {
    return 0.25 * breathFilter.Process(breath.Next()).Band * Hit(t, 0.005, 0.012) *
           std::max(0.0, 1.0 - t / 0.08);
  };
  XmInstrument ins = Single("Soft Lead", RenderTone("Soft Lead", recipe, 0xF2));
  ins.VolumeEnvelope = Envelope({{0, 0}, {3, 64}, {12, 54}, {40, 0}});
  // Sustain holds on the third point, {12, 54}.
  ins.VolumeSustain = 2;
  ins.FadeOut = 700;
  ins.VibratoType = 0;
  ins.VibratoSweep = 40;
  ins.VibratoDepth = 4;
  ins.VibratoRate = 12;
  return ins;
}

XmInstrument MakeSawLead() {
  ToneRecipe recipe;
  recipe.Rate = 44100;
  recipe.LoopLength = 11025;
  recipe.Cycles = {65, 66};
  // The saw's fundamental is boosted from 1.0 to 1.3.
  recipe.Harmonic = [](int h) { return SawHarmonic(h) + (h == 1 ? 0.3 : 0.0); };
  recipe.Onset = 0.1;
  recipe.BrightCutoff = 7000.0;
  recipe.RestCutoff = 3200.0;
  recipe.Q = 1.1;
  recipe.MaxFreq = 10000.0;
  XmInstrument ins = Single("Saw Lead", RenderTone("Saw Lead", recipe, 0x5A3));
  ins.VolumeEnvelope = Envelope({{0, 0}, {1, 64}, {10, 50}, {24, 0}});
  ins.VolumeSustain = 2;
  ins.FadeOut = 1200;
  ins.VibratoSweep = 30;
  ins.VibratoDepth = 5;
  ins.VibratoRate = 16;
  return ins;
}

XmInstrument MakePad(bool warm) {
  ToneRecipe recipe;
  recipe.Rate = 22050;
  recipe.LoopLength = 11025;
  // At 22050 Hz in 11025 samples these are 260, 262 and 264 Hz.
  recipe.Cycles = {130, 131, 132};
  if (warm)
    recipe.Harmonic = [](int h) { return 0.7 * SawHarmonic(h) + 0.5 * TriangleHarmonic(h); };
  else
    recipe.Harmonic = SawHarmonic;
  recipe.Onset = 0.3;
  recipe.BrightCutoff = warm ? 1400.0 : 2600.0;
  recipe.RestCutoff = warm ? 1100.0 : 1700.0;
  recipe.Q = 0.7;
  recipe.MaxFreq = 6000.0;
  recipe.RandomPhases = true;
  const char* name = warm ? "Warm Pad" : "String Pad";
  XmInstrument ins = Single(name, RenderTone(name, recipe, warm ? 0x9AD : 0x9AE));
  if (warm) {
    ins.VolumeEnvelope = Envelope({{0, 0}, {24, 60}, {48, 52}, {110, 0}});
    ins.VolumeSustain = 2;
    ins.FadeOut = 400;
  } else {
    ins.VolumeEnvelope = Envelope({{0, 0}, {6, 60}, {20, 48}, {50, 0}});
    ins.VolumeSustain = 2;
    ins.FadeOut = 900;
  }
  return ins;
}

// FM bell. The modulator runs at the carrier's frequency, and the modulation index is 0.4 plus a
// Decay-shaped 2.2 term. A short sine at seven times the pitch adds the strike. Phases are
// accumulated in cycles, so kTwoPi turns them into radians.
XmInstrument MakeBell() {
  constexpr double rate = 22050.0;
  // Recorded at C-5, so MakeSample's tuning lowers it to play middle C on C-4.
  constexpr double pitch = 523.2511;  // C-5
  Signal s(Samples(1.3, rate));
  double carrier = 0.0, modulator = 0.0, tine = 0.0;
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = TimeAt(i, rate);
    const double index = 0.4 + 2.2 * Decay(t, 0.2);
    const double mod = std::sin(kTwoPi * modulator);
    s[i] = std::sin(kTwoPi * carrier + index * mod) * Hit(t, 0.002, 0.45) +
           0.12 * std::sin(kTwoPi * tine) * Hit(t, 0.001, 0.04);
    carrier += pitch / rate;
    modulator += pitch / rate;
    tine += 7.0 * pitch / rate;
  }
  FadeEnds(s, rate, 0.0, 0.05);
  return Single("Bell", MakeSample("Bell", std::move(s), rate, pitch));
}

XmInstrument MakePluck() {
  constexpr double rate = 44100.0;
  constexpr double pitch = 523.2511;
  Signal s(Samples(0.4, rate));
  Oscillator osc;
  Svf filter;
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = TimeAt(i, rate);
    // Set is called every sample because the low-pass cutoff glides from 6000 towards 900 Hz.
    filter.Set(Glide(t, 6000.0, 900.0, 0.05), 1.2, rate);
    s[i] = filter.Process(osc.Square(pitch, rate, 0.35)).Low * Hit(t, 0.001, 0.11);
  }
  FadeEnds(s, rate, 0.0, 0.03);
  return Single("Pluck", MakeSample("Pluck", std::move(s), rate, pitch));
}

}  // namespace velbrix::datagen
