// The beat pulse: where in the bar it is strong, how it fades, and that no tempo can make it a
// flash, either by brightness or by how often it comes.
#include "look/beat_pulse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>

namespace ritmo::testing {
namespace {

constexpr double kFrame = 1.0 / 30;

struct PulseCase {
  const char* what;
  double tempo;
  double seconds;
  double expected;  // as a share of kFlashLimit
};

TEST(BeatPulse, StrongOnTheBarWeakerOnOtherBeatsAndFadesOverAFewFrames) {
  const PulseCase cases[] = {
      {"first beat", 120, 0, 1},
      {"second beat", 120, 0.5, 0.5},
      {"next bar", 120, 2, 1},
      {"halfway through the fade", 120, 2 * kFrame, 0.5},
      {"faded out", 120, kPulseFrames * kFrame, 0},
      {"between beats", 120, 0.3, 0},
      {"before the track", 120, -0.01, 0},
      {"no tempo", 0, 0, 0},
      // Four beats a second is too many pulses: the odd beats keep still.
      {"fast, odd beat", 240, 0.25, 0},
      {"fast, even beat", 240, 0.5, 0.5},
      {"fast, bar", 240, 1, 1},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(beat_pulse(c.tempo, c.seconds, false), c.expected * kFlashLimit, 1e-9) << c.what;
}

TEST(BeatPulse, AMomentComputedOnABeatPulses) {
  // 60 / 137 * k is not exact in binary; the moment must not fall into the beat before.
  for (int beat = 0; beat < 500; ++beat)
    EXPECT_GT(beat_pulse(137, beat * 60.0 / 137, false), 0) << beat;
}

TEST(BeatPulse, ReducedMotionKeepsStill) {
  for (double t = 0; t < 4; t += 0.01) ASSERT_EQ(beat_pulse(120, t, true), 0) << t;
}

// Sampled every millisecond over ten seconds at each tempo a score may have.
TEST(BeatPulse, NoTempoMakesItAFlash) {
  for (double tempo = 30; tempo <= 300; tempo += 7) {
    std::deque<double> onsets;  // of pulses in the last second
    double before = 0;
    for (int ms = 0; ms < 10000; ++ms) {
      const double t = ms / 1000.0;
      const double now = beat_pulse(tempo, t, false);
      ASSERT_LE(now, kFlashLimit) << tempo << " bpm at " << t;
      if (now > before) onsets.push_back(t);
      while (!onsets.empty() && onsets.front() <= t - 1) onsets.pop_front();
      ASSERT_LE(static_cast<double>(onsets.size()), kMostPulsesPerSecond)
          << tempo << " bpm at " << t;
      before = now;
    }
  }
}

}  // namespace
}  // namespace ritmo::testing
