// Calibrating the audio offset from taps along a click track: the proposal and its spread, and
// which taps are left out.
#include "session/tap_calibration.h"

#include <gtest/gtest.h>

#include <vector>

namespace ritmo::testing {
namespace {

// One tap on each click, `late` seconds after it, plus the jitter of a human hand.
std::vector<double> taps_on(const std::vector<double>& beats, double late) {
  static const double kJitter[] = {0.008, -0.006, 0.003, -0.009, 0.005, -0.002, 0.007, -0.004};
  std::vector<double> taps;
  for (std::size_t i = 0; i < beats.size(); ++i) taps.push_back(beats[i] + late + kJitter[i % 8]);
  return taps;
}

TEST(TapCalibration, ClicksFallOnEveryBeatOfTheBars) {
  const auto beats = click_beats(120, 2);
  ASSERT_EQ(beats.size(), 8u);
  for (std::size_t i = 0; i < beats.size(); ++i) EXPECT_DOUBLE_EQ(beats[i], 0.5 * i);
  EXPECT_TRUE(click_beats(0, 2).empty());
}

TEST(TapCalibration, TapsSixtyMillisecondsLateProposeSixty) {
  const auto beats = click_beats(120, 4);
  const auto proposal = propose_offset(beats, taps_on(beats, 0.060));
  ASSERT_TRUE(proposal);
  EXPECT_NEAR(proposal->offset_ms, 60, 10);
  EXPECT_GT(proposal->spread_ms, 0);
  EXPECT_LT(proposal->spread_ms, 10);
  EXPECT_EQ(proposal->taps, 16);
}

struct OffsetCase {
  const char* what;
  double tempo;
  double late;  // seconds
};

TEST(TapCalibration, ProposesTheTapsOffsetAtAnyTempoEitherSide) {
  const OffsetCase cases[] = {
      {"early", 120, -0.040},
      {"on time", 120, 0},
      {"late at the fastest tempo", 300, 0.060},
      {"late at the slowest tempo", 30, 0.150},
      // Nearer the first click than the second: the tap before the track counts too.
      {"early by more than the first click's time", 90, -0.1},
  };
  for (const auto& c : cases) {
    const auto beats = click_beats(c.tempo, 3);
    const auto proposal = propose_offset(beats, taps_on(beats, c.late));
    ASSERT_TRUE(proposal) << c.what;
    EXPECT_NEAR(proposal->offset_ms, c.late * 1000, 10) << c.what;
    EXPECT_EQ(proposal->taps, static_cast<int>(beats.size())) << c.what;
  }
}

TEST(TapCalibration, StrayTapsAreLeftOut) {
  const auto beats = click_beats(120, 2);
  auto taps = taps_on(beats, 0.060);
  const auto clean = propose_offset(beats, taps);
  taps.push_back(1.25);  // halfway between two clicks
  taps.push_back(0.69);  // over a third of a beat after a click, though under a fifth of a second
  taps.push_back(9.0);   // long after the last click
  const auto with_strays = propose_offset(beats, taps);
  ASSERT_TRUE(clean && with_strays);
  EXPECT_DOUBLE_EQ(with_strays->offset_ms, clean->offset_ms);
  EXPECT_EQ(with_strays->taps, clean->taps);
}

TEST(TapCalibration, TooFewTapsProposeNothing) {
  const auto beats = click_beats(120, 2);
  EXPECT_FALSE(propose_offset(beats, {}));
  EXPECT_FALSE(propose_offset(beats, {0.06, 0.56, 1.06}));
  EXPECT_FALSE(propose_offset(beats, {0.25, 0.75, 1.25, 1.75, 2.25}));  // all between clicks
  EXPECT_TRUE(propose_offset(beats, {0.06, 0.56, 1.06, 1.56}));
}

}  // namespace
}  // namespace ritmo::testing
