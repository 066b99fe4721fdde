#include "look/beat_pulse.h"

#include <cmath>

namespace ritmo {
namespace {

constexpr double kFrameSeconds = 1.0 / 30;
constexpr double kOffBarShare = 0.5;  // of the bar's pulse, on the other beats
// A moment computed as a whole number of beats may land a hair before the beat.
constexpr double kBeatSlack = 1e-9;

// Pulse on every `n`th beat, n dividing the bar, so that pulses come no faster than allowed.
int beats_between_pulses(double tempo) {
  int n = 1;
  while (n < kBeatsPerBar && tempo / 60 / n > kMostPulsesPerSecond) n *= 2;
  return n;
}

}  // namespace

double beat_pulse(double tempo, double seconds, bool reduce_motion) {
  if (reduce_motion || tempo <= 0 || seconds < 0) return 0;
  const double beat_seconds = 60 / tempo;
  const double beats = seconds / beat_seconds + kBeatSlack;
  const auto beat = static_cast<long long>(std::floor(beats));
  if (beat % beats_between_pulses(tempo) != 0) return 0;
  const double since = (beats - static_cast<double>(beat)) * beat_seconds;
  const double fade = kPulseFrames * kFrameSeconds;
  if (since >= fade) return 0;
  const double peak = beat % kBeatsPerBar == 0 ? kFlashLimit : kFlashLimit * kOffBarShare;
  return peak * (1 - since / fade);
}

}  // namespace ritmo
