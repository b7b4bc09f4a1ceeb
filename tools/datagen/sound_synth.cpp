/*
 * Implements the synthesis building blocks and joins them in RenderNote. For each sample,
 * RenderNote bends the pitch with vibrato, runs one or two band-limited oscillators, sweeps a
 * state-variable filter's cutoff and applies attack and release envelopes. Oscillators, filters
 * and the noise source keep state between calls, so each one must be called exactly once per
 * sample, in order. Level helpers such as PeakOf, LoudestRms and SetLoudness scale finished
 * signals, and ToWave turns the result into 16-bit little-endian PCM.
 */
#include "datagen/sound_synth.h"

#include <algorithm>

namespace velbrix::datagen::synth {

namespace {

// The correction that takes the step out of a saw or square at a wrap of the phase.
double PolyBlep(double t, double dt) {
  if (dt <= 0.0) return 0.0;
  // Within one step after the wrap, t is mapped to 0..1 and the correction rises from -1 to 0;
  // with dt 0.1 and t 0.05, t becomes 0.5 and the result is -0.25.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  // Within one step before the wrap, t is mapped to -1..0 and the correction falls from +1 to 0;
  // with dt 0.1 and t 0.95, t becomes -0.5 and the result is 0.25.
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

}  // namespace

Signal RenderNote(const Voice& voice, double freq, double duration, double rate) {
  // The buffer also holds the release tail; 0.11 s plus a 0.12 s release at 22050 Hz gives 5072
  // samples.
  const size_t n = Samples(duration + voice.Release, rate);
  Signal out(n);
  // The second oscillator starts at a different phase, so the detuned pair does not begin in step.
  Oscillator a, b(0.37);
  Svf filter;
  // Converts semitones to a frequency ratio; 0.1 semitone gives about 1.0058.
  const double detuneRatio = std::pow(2.0, voice.Detune / 12.0);
  for (size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / rate;
    double f = freq;
    if (voice.VibratoDepth > 0.0 && t > voice.VibratoDelay) {
      // The vibrato depth grows in over 0.15 s once the delay has passed.
      const double depth = voice.VibratoDepth * Ramp(t - voice.VibratoDelay, 0.15);
      f *= std::pow(2.0, depth * std::sin(kTwoPi * voice.VibratoRate * t) / 12.0);
    }
    auto osc = [&](Oscillator& o, double freqNow) {
      switch (voice.Wave) {
        case Voice::Shape::Saw:
          return o.Saw(freqNow, rate);
        case Voice::Shape::Square:
          return o.Square(freqNow, rate, voice.PulseWidth);
        case Voice::Shape::Triangle:
          return o.Triangle(freqNow, rate);
        case Voice::Shape::Sine:
          break;
      }
      return o.Sine(freqNow, rate);
    };
    double x = osc(a, f);
    // The pair is averaged so that adding the second oscillator does not raise the level.
    if (voice.Detune != 0.0) x = 0.5 * (x + osc(b, f * detuneRatio));
    const double cutoff =
        voice.Cutoff * (1.0 + voice.CutoffBoost * Decay(t, voice.CutoffDecay) * Ramp(t, 0.01));
    // The cutoff is set again on every sample because it moves; Set clamps it to a valid range.
    filter.Set(cutoff, voice.Resonance, rate);
    double env = Ramp(t, voice.Attack);
    // The release uses a time constant of Release/4, so by the end of the tail the envelope is
    // about e^-4, roughly 0.018.
    if (t > duration) env *= Decay(t - duration, voice.Release / 4.0);
    out[i] = filter.Process(x).Low * env;
  }
  FadeEnds(out, rate, 0.0, std::min(0.01, voice.Release));
  return out;
}

uint32_t Noise::NextBits() {
  uint32_t x = state_;
  x ^= x << 13;
  x ^= x >> 17;
  x ^= x << 5;
  state_ = x;
  return x;
}

void Oscillator::Advance(double dt) {
  phase_ += dt;
  // Wraps the phase into 0..1 even when one step is larger than a whole cycle.
  phase_ -= std::floor(phase_);
}

double Oscillator::Sine(double freq, double rate) {
  const double v = std::sin(kTwoPi * phase_);
  Advance(freq / rate);
  return v;
}

double Oscillator::Saw(double freq, double rate) {
  const double dt = freq / rate;
  // A plain saw jumps from +1 to -1 at the wrap; subtracting the correction rounds off that step.
  const double v = 2.0 * phase_ - 1.0 - PolyBlep(phase_, dt);
  Advance(dt);
  return v;
}

double Oscillator::Square(double freq, double rate, double width) {
  const double dt = freq / rate;
  double v = phase_ < width ? 1.0 : -1.0;
  v += PolyBlep(phase_, dt);
  // Shifts the phase so that the falling edge at `width` lands on the wrap, where the correction
  // applies.
  double t2 = phase_ + 1.0 - width;
  t2 -= std::floor(t2);
  v -= PolyBlep(t2, dt);
  Advance(dt);
  return v;
}

double Oscillator::Triangle(double freq, double rate) {
  const double v = phase_ < 0.5 ? 4.0 * phase_ - 1.0 : 3.0 - 4.0 * phase_;
  Advance(freq / rate);
  return v;
}

void Svf::Set(double cutoff, double q, double rate) {
  // Clamping keeps the tan finite and the cutoff below 0.45 of the rate; the q floor caps k at 10.
  cutoff = std::clamp(cutoff, 10.0, rate * 0.45);
  g_ = std::tan(kPi * cutoff / rate);
  k_ = 1.0 / std::max(q, 0.1);
  a1_ = 1.0 / (1.0 + g_ * (g_ + k_));
  a2_ = g_ * a1_;
  a3_ = g_ * a2_;
}

Svf::Out Svf::Process(double x) {
  const double v3 = x - ic2_;
  const double v1 = a1_ * ic1_ + a2_ * v3;
  const double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
  ic1_ = 2.0 * v1 - ic1_;
  ic2_ = 2.0 * v2 - ic2_;
  return {v2, v1, x - k_ * v1 - v2};
}

void OnePole::Set(double cutoff, double rate) {
  cutoff = std::clamp(cutoff, 1.0, rate * 0.45);
  // With a cutoff of 25 Hz at 22050 Hz, a_ is about 0.0071.
  a_ = 1.0 - std::exp(-kTwoPi * cutoff / rate);
}

double OnePole::LowPass(double x) {
  z_ += a_ * (x - z_);
  return z_;
}

void MixInto(Signal& into, const Signal& part, size_t at, double gain) {
  if (into.size() < at + part.size()) into.resize(at + part.size(), 0.0);
  for (size_t i = 0; i < part.size(); ++i)
    into[at + i] += gain * part[i];
}

void MixIntoLoop(Signal& into, const Signal& part, size_t at, double gain) {
  if (into.empty()) return;
  // The index wraps with a modulo, so a part longer than the loop wraps more than once.
  for (size_t i = 0; i < part.size(); ++i)
    into[(at + i) % into.size()] += gain * part[i];
}

void RemoveDc(Signal& s) {
  if (s.empty()) return;
  double sum = 0.0;
  for (double v : s)
    sum += v;
  const double mean = sum / static_cast<double>(s.size());
  for (double& v : s)
    v -= mean;
}

void FadeEnds(Signal& s, double rate, double fadeIn, double fadeOut) {
  const size_t in = std::min(s.size(), Samples(fadeIn, rate));
  const size_t out = std::min(s.size(), Samples(fadeOut, rate));
  for (size_t i = 0; i < in; ++i)
    s[i] *= static_cast<double>(i) / static_cast<double>(in);
  for (size_t i = 0; i < out; ++i)
    s[s.size() - 1 - i] *= static_cast<double>(i) / static_cast<double>(out);
}

double PeakOf(const Signal& s) {
  double peak = 0.0;
  for (double v : s)
    peak = std::max(peak, std::fabs(v));
  return peak;
}

void Normalise(Signal& s, double peak) {
  const double current = PeakOf(s);
  // A silent signal is left as it is, which avoids dividing by zero.
  if (current <= 0.0) return;
  const double gain = peak / current;
  for (double& v : s)
    v *= gain;
}

double LoudestRms(const Signal& s, size_t window) {
  if (s.empty() || window == 0) return 0.0;
  window = std::min(window, s.size());
  double sum = 0.0;
  for (size_t i = 0; i < window; ++i)
    sum += s[i] * s[i];
  double loudest = sum;
  for (size_t i = window; i < s.size(); ++i) {
    // Sliding window: adds the entering sample's square and drops the leaving one's; the max with
    // 0 below absorbs rounding error.
    sum += s[i] * s[i] - s[i - window] * s[i - window];
    loudest = std::max(loudest, sum);
  }
  return std::sqrt(std::max(loudest, 0.0) / static_cast<double>(window));
}

void SetLoudness(Signal& s, double rms, size_t window, double ceiling) {
  const double current = LoudestRms(s, window);
  const double peak = PeakOf(s);
  if (current <= 0.0 || peak <= 0.0) return;
  // Takes the smaller gain, so the peak ceiling wins over the loudness target.
  const double gain = std::min(rms / current, ceiling / peak);
  for (double& v : s)
    v *= gain;
}

std::vector<int16_t> ToPcm16(const Signal& s) {
  std::vector<int16_t> out(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    // Clamps before rounding, so values outside -1..1 saturate instead of wrapping.
    const double v = std::clamp(s[i] * 32767.0, -32768.0, 32767.0);
    out[i] = static_cast<int16_t>(std::lround(v));
  }
  return out;
}

WaveData ToWave(const Signal& s, int rate) {
  WaveData wave;
  wave.SampleRate = rate;
  wave.Channels = 1;
  wave.BitsPerSample = 16;
  const std::vector<int16_t> pcm = ToPcm16(s);
  wave.Samples.reserve(pcm.size() * 2);
  for (int16_t v : pcm) {
    const uint16_t u = static_cast<uint16_t>(v);
    // Writes the low byte first, for little-endian order.
    wave.Samples.push_back(static_cast<uint8_t>(u & 0xFF));
    wave.Samples.push_back(static_cast<uint8_t>(u >> 8));
  }
  return wave;
}

}  // namespace velbrix::datagen::synth
