// The calibration screen's clock: its clicks come due one by one after the lead-in, the input
// script's presses are taps at the moments of their steps, taps once the clicks are over are
// not counted, and an adjustment moves the proposal.
#include <gtest/gtest.h>

#include <cmath>

#include "desktop/calibration.h"

namespace ritmo::testing {
namespace {

constexpr double kFrame = 1.0 / 30;

// Taps `late_frames` after each of the clicks at 120 beats a minute (every 15 steps, the first
// at step 30), as presses of `action`.
InputScript late_taps(int late_frames, InputAction action) {
  InputScript script;
  for (int beat = 0; beat < kCalibrationBars * 4; ++beat) {
    InputEvent e;
    e.frame = static_cast<std::uint64_t>(30 + 15 * beat + late_frames);
    e.action = action;
    script.events.push_back(e);
  }
  return script;
}

// Runs the screen to its end at 60 frames a second; the clicks it asked for.
int run_to_the_end(Calibration& c) {
  int clicks = 0;
  for (int frame = 0; frame < 60 * 20 && !c.done(); ++frame) clicks += c.advance(1.0 / 60);
  return clicks;
}

TEST(CalibrationScreen, ScriptedTapsProposeTheirLateness) {
  struct Case {
    const char* name;
    int late_frames;
    InputAction action;
  };
  const Case cases[] = {
      {"Up two steps late", 2, InputAction::KeyDown},
      {"the mouse one step early", -1, InputAction::MouseDown},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const InputScript script = late_taps(c.late_frames, c.action);
    Calibration screen;
    screen.open(120, &script);
    EXPECT_FALSE(screen.proposal()) << "nothing to propose before the end";
    EXPECT_EQ(run_to_the_end(screen), kCalibrationBars * 4);
    const std::optional<OffsetProposal> p = screen.proposal();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->taps, kCalibrationBars * 4);
    EXPECT_NEAR(p->offset_ms, c.late_frames * kFrame * 1000, 1e-6);
    EXPECT_NEAR(p->spread_ms, 0, 1e-6);
    screen.adjust(-5);
    EXPECT_NEAR(screen.proposal()->offset_ms, c.late_frames * kFrame * 1000 - 5, 1e-6);
  }
}

TEST(CalibrationScreen, KeysOtherThanUpAndTapsAfterTheEndAreNotCounted) {
  InputScript script = late_taps(0, InputAction::KeyDown);
  for (InputEvent& e : script.events) e.key = Button::Left;
  Calibration screen;
  screen.open(120, &script);
  run_to_the_end(screen);
  EXPECT_EQ(screen.taps(), 0u);
  for (int t = 0; t < 8; ++t) screen.tap();
  EXPECT_EQ(screen.taps(), 0u);
  EXPECT_FALSE(screen.proposal());
}

TEST(CalibrationScreen, WithoutATempoTheMenusIsUsed) {
  Calibration screen;
  screen.open(0, nullptr);
  EXPECT_EQ(screen.tempo(), kMenuTempo);
  EXPECT_EQ(screen.advance(kCalibrationLeadIn - 0.01), 0);
  EXPECT_EQ(screen.advance(0.02), 1) << "the first click comes after the lead-in";
}

}  // namespace
}  // namespace ritmo::testing
