// The audio offset's calibration screen: a click track at the level's tempo after a moment to
// get ready, taps along it (Up, Space, a face button, the mouse), and at its end the offset the
// taps propose, with their spread, to accept or adjust. While the screen is open the input
// script, when there is one, plays into it from its own first step: a tap is a press of Up or
// of the mouse's button.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "desktop/text_painter.h"
#include "session/tap_calibration.h"
#include "sim/input_script.h"

namespace ritmo {

inline constexpr int kCalibrationBars = 4;
inline constexpr double kCalibrationLeadIn = 1.0;  // seconds before the first click
inline constexpr double kMenuTempo = 120;          // beats a minute away from a level's track

class Calibration {
 public:
  void open(double tempo, const InputScript* script);
  // Moves the screen's clock on by `elapsed` seconds: the clicks due since, to be heard.
  int advance(double elapsed);
  // A tap now, by the screen's clock.
  void tap();
  // The clicks are over and the last has had its beat: the taps have said what they can.
  bool done() const { return clock_ >= end_; }
  // Once done: the offset proposed, with the player's adjustment; none with too few taps.
  std::optional<OffsetProposal> proposal() const;
  void adjust(int ms) { adjust_ms_ += ms; }
  int adjusted_ms() const { return adjust_ms_; }
  double tempo() const { return tempo_; }
  std::size_t taps() const { return taps_.size(); }

 private:
  double tempo_ = kMenuTempo;
  std::vector<double> clicks_;  // by the screen's clock
  std::vector<double> taps_;
  std::size_t clicked_ = 0;  // clicks heard so far
  double clock_ = 0, end_ = 0;
  int adjust_ms_ = 0;
  const InputScript* script_ = nullptr;
  std::size_t next_event_ = 0;
  std::uint64_t step_ = 0;  // the script's steps played
};

// What the calibration screen shows.
struct CalibrationView {
  int tempo = 0;
  int taps = 0;
  bool done = false;
  std::optional<int> offset_ms;  // the proposal, adjusted; none before the end or without one
  int spread_ms = 0;
  friend bool operator==(const CalibrationView&, const CalibrationView&) = default;
};

CalibrationView calibration_view(const Calibration& calibration);
void draw_calibration_screen(SDL_Renderer* renderer, TextPainter& text,
                             const CalibrationView& view);

}  // namespace ritmo
