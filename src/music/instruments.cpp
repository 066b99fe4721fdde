/*
 * Renders one note to mono samples, choosing by wave between three drum routines of fixed length
 * and a general pitched path. On the pitched path each sample runs from one or two oscillators
 * through the optional filters, then is scaled by the envelope and the gain. Noise and filter
 * state is created inside each call, so notes do not affect one another and equal arguments give
 * equal samples.
 */
#include "music/instruments.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "music/synth.h"

namespace ritmo {
namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr double kRate = kSampleRate;

// Vibrato waits a moment so that short notes stay clean and long ones sing.
constexpr double kVibratoHz = 5.5;
constexpr double kVibratoDelay = 0.15;

// A small, fixed noise generator: every run of the game makes the same sound.
class Noise {
 public:
  // Shifts and xors turn a zero state into zero again, so a zero seed is replaced.
  explicit Noise(std::uint32_t seed) : state_(seed ? seed : 0x9e3779b9u) {}
  double next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_ / 2147483647.5 - 1.0;
  }

 private:
  std::uint32_t state_;
};

class OnePole {
 public:
  // The step towards the input grows from 0 to 1 with the cutoff. A cutoff of 0 would freeze the
  // output at 0, which is why pitched() skips the filter then.
  explicit OnePole(double cutoff_hz) : a_(1 - std::exp(-kTwoPi * cutoff_hz / kRate)) {}
  double operator()(double x) { return y_ += a_ * (x - y_); }

 private:
  double a_, y_ = 0;
};

// Band-limited step correction, so that square and saw waves do not alias into a hiss.
double blep(double t, double dt) {
  // `t` is the phase from 0 to 1 and `dt` its advance per sample. The correction runs from -1 at
  // the wrap up to 0 one sample later, so a square starts at 1 - 1 = 0, the middle of its jump.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1;
  }
  if (t > 1 - dt) {
    t = (t - 1) / dt;
    return t * t + t + t + 1;
  }
  return 0;
}

double oscillator(Wave wave, double t, double dt, Noise& noise) {
  switch (wave) {
    case Wave::Square:
      // Adding 0.5 moves the falling edge to the wrap point; it is subtracted because that edge
      // goes down.
      return (t < 0.5 ? 1 : -1) + blep(t, dt) - blep(std::fmod(t + 0.5, 1.0), dt);
    case Wave::Pulse:  // a quarter duty cycle, its offset removed
      // The mean is 0.25 - 0.75 = -0.5, hence the 0.5 added.
      return (t < 0.25 ? 1 : -1) + blep(t, dt) - blep(std::fmod(t + 0.75, 1.0), dt) + 0.5;
    case Wave::Saw:
      return 2 * t - 1 - blep(t, dt);
    case Wave::Triangle:
      return 1 - 4 * std::fabs(t - 0.5);
    case Wave::Sine:
      return std::sin(kTwoPi * t);
    default:
      return noise.next();
  }
}

// Linear attack, then a squared fall to the sustain level: halfway through the decay with sustain
// 0.6 the level is 0.6 + 0.4 * 0.25 = 0.7. Zero attack or decay skips its branch, so nothing
// divides by zero.
double envelope(const VoiceDef& v, std::size_t i, std::size_t held) {
  const double a = v.attack_ms * kRate / 1000, d = v.decay_ms * kRate / 1000;
  auto level_at = [&](double n) {
    if (n < a) return n / a;
    if (n < a + d) {
      const double k = 1 - (n - a) / d;
      return v.sustain + (1 - v.sustain) * k * k;
    }
    return v.sustain;
  };
  if (i < held) return level_at(static_cast<double>(i));
  const double r = v.release_ms * kRate / 1000;
  if (r <= 0) return 0;
  const double k = std::max(0.0, 1 - (i - held) / r);
  // The release starts from the level reached at `held`, so a note let go during its attack does
  // not jump.
  return level_at(static_cast<double>(held)) * k * k;
}

std::vector<float> pitched(const VoiceDef& v, int midi, double held_seconds, bool accent) {
  const double freq = 440 * std::pow(2.0, (midi - 69) / 12.0);
  const auto held = static_cast<std::size_t>(held_seconds * kRate);
  const auto length = held + static_cast<std::size_t>(v.release_ms * kRate / 1000);
  std::vector<float> out(length);
  // Seeding from pitch and length makes a repeated note identical.
  Noise noise(static_cast<std::uint32_t>(static_cast<std::size_t>(midi) * 7919 + length));
  OnePole tone(v.cutoff_hz > 0 ? v.cutoff_hz : 20000);
  // A pitched noise voice is noise coloured by its note: higher notes, brighter noise.
  OnePole colour(std::min(freq * 8, 18000.0));
  const double second = std::pow(2.0, v.detune_cents / 1200);
  const double gain = v.volume * (accent ? 1.25 : 1.0);
  // The second oscillator starts at another phase so that the pair does not begin in step.
  double p1 = 0, p2 = 0.37;
  for (std::size_t i = 0; i < length; ++i) {
    const double t = i / kRate;
    double bend = 1;
    if (v.vibrato_cents > 0 && t > kVibratoDelay) {
      // 2^(cents / 1200) to second order: vibrato stays within a fraction of a semitone.
      const double x = std::numbers::ln2 * v.vibrato_cents / 1200 *
                       std::sin(kTwoPi * kVibratoHz * (t - kVibratoDelay));
      bend = 1 + x + x * x / 2;
    }
    const double dt1 = freq * bend / kRate;
    double s = oscillator(v.wave, p1, dt1, noise);
    if (v.detune_cents > 0) {
      const double dt2 = dt1 * second;
      // Halving the sum keeps two oscillators within the range of one.
      s = 0.5 * (s + oscillator(v.wave, p2, dt2, noise));
      p2 += dt2;
      p2 -= std::floor(p2);
    }
    p1 += dt1;
    p1 -= std::floor(p1);
    if (v.wave == Wave::Noise) s = colour(s);
    if (v.cutoff_hz > 0) s = tone(s);
    out[i] = static_cast<float>(s * envelope(v, i, held) * gain);
  }
  return out;
}

std::vector<float> kick(double gain) {
  std::vector<float> out(static_cast<std::size_t>(0.45 * kRate));
  Noise noise(17);
  double phase = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = i / kRate;
    // Phase is summed because the pitch moves, falling from 170 Hz towards 46 Hz.
    phase += (46 + 124 * std::exp(-t / 0.035)) / kRate;
    const double body = std::sin(kTwoPi * phase) * std::exp(-t / 0.17);
    const double click = noise.next() * std::exp(-t / 0.0015) * 0.4;
    out[i] = static_cast<float>(std::tanh(1.6 * (body + click)) * gain);
  }
  return out;
}

std::vector<float> snare(double gain) {
  std::vector<float> out(static_cast<std::size_t>(0.3 * kRate));
  Noise noise(29);
  OnePole low(1400), top(9000);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = i / kRate;
    const double n = top(noise.next());
    // Subtracting the low-passed signal leaves the part above about 1400 Hz.
    const double rattle = (n - low(n)) * std::exp(-t / 0.085);
    const double tone = std::sin(kTwoPi * 186 * t) * std::exp(-t / 0.05) * 0.55;
    out[i] = static_cast<float>((rattle * 1.3 + tone) * gain);
  }
  return out;
}

std::vector<float> hat(double gain, bool open) {
  const double decay = open ? 0.11 : 0.022;
  std::vector<float> out(static_cast<std::size_t>((open ? 0.4 : 0.09) * kRate));
  Noise noise(41);
  OnePole low(6500);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = i / kRate;
    const double n = noise.next();
    out[i] = static_cast<float>((n - low(n)) * std::exp(-t / decay) * gain);
  }
  return out;
}

}  // namespace

std::vector<float> render_note(const VoiceDef& voice, int midi, double held_seconds, bool accent) {
  const double drum_gain = voice.volume * (accent ? 1.25 : 1.0);
  switch (voice.wave) {
    case Wave::Kick:
      return kick(drum_gain);
    case Wave::Snare:
      return snare(drum_gain);
    case Wave::Hat:
      // An accent opens the hat instead of raising its gain, so the plain volume is passed.
      return hat(voice.volume, accent);
    default:
      return pitched(voice, midi, held_seconds, accent);
  }
}

}  // namespace ritmo
