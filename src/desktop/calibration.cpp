/*
 * Runs the calibration screen on a clock of its own that advance moves on. open lays out the click
 * times and the end time, advance reports the clicks now due and turns script presses into taps,
 * and tap records the player's own. Once the clock reaches the end, proposal compares taps with
 * clicks, and calibration_view rounds the result into the plain values that
 * draw_calibration_screen shows.
 */
#include "desktop/calibration.h"

#include <cmath>
#include <string>

#include "desktop/overlays.h"
#include "game/game_rules.h"

namespace ritmo {

void Calibration::open(double tempo, const InputScript* script) {
  *this = {};
  tempo_ = tempo > 0 ? tempo : kMenuTempo;
  for (double beat : click_beats(tempo_, kCalibrationBars))
    clicks_.push_back(kCalibrationLeadIn + beat);
  // One beat past the last click, so that a late tap on it still counts: at 120 beats a minute
  // that is 0.5 s.
  end_ = clicks_.back() + 60 / tempo_;
  script_ = script;
}

int Calibration::advance(double elapsed) {
  clock_ += elapsed;
  // The script's steps come at the game's rate, by the screen's clock.
  while (script_ && static_cast<double>(step_ + 1) / kFramesPerSecond <= clock_) {
    ++step_;
    for (; next_event_ < script_->events.size() && script_->events[next_event_].frame <= step_;
         ++next_event_) {
      const InputEvent& e = script_->events[next_event_];
      const bool press = (e.action == InputAction::KeyDown && e.key == Button::Up) ||
                         e.action == InputAction::MouseDown;
      // Stamped with the step's own time, not clock_, so a long frame that plays several steps at
      // once still spaces their taps correctly.
      if (press) taps_.push_back(static_cast<double>(step_) / kFramesPerSecond);
    }
  }
  int due = 0;
  // A long frame may make several clicks due; clicked_ moves past each, so none is reported twice.
  for (; clicked_ < clicks_.size() && clicks_[clicked_] <= clock_; ++clicked_) ++due;
  return due;
}

void Calibration::tap() {
  if (!done()) taps_.push_back(clock_);
}

std::optional<OffsetProposal> Calibration::proposal() const {
  if (!done()) return std::nullopt;
  std::optional<OffsetProposal> p = propose_offset(clicks_, taps_);
  // The adjustment is kept apart and added on each call: a proposal of 12 ms adjusted by -5 reads
  // 7.
  if (p) p->offset_ms += adjust_ms_;
  return p;
}

CalibrationView calibration_view(const Calibration& c) {
  CalibrationView v;
  v.tempo = static_cast<int>(std::lround(c.tempo()));
  v.taps = static_cast<int>(c.taps());
  v.done = c.done();
  if (const std::optional<OffsetProposal> p = c.proposal()) {
    v.offset_ms = static_cast<int>(std::lround(p->offset_ms));
    v.spread_ms = static_cast<int>(std::lround(p->spread_ms));
  }
  return v;
}

void draw_calibration_screen(SDL_Renderer* renderer, TextPainter& text,
                             const CalibrationView& view) {
  dim_view(renderer, 220);
  const SDL_Color white{255, 255, 255, 255}, soft{200, 206, 236, 255};
  text.draw("AUDIO OFFSET", {48, true, white, Align::Centre}, 640, 120);
  text.draw("Tap Up, Space, a face button or the mouse on every click (" +
                std::to_string(view.tempo) + " beats a minute)",
            {22, false, soft, Align::Centre}, 640, 210);
  text.draw(std::to_string(view.taps) + (view.taps == 1 ? " tap" : " taps"),
            {28, true, white, Align::Centre}, 640, 280);
  if (!view.done) {
    text.draw("Esc  cancel", {18, false, soft, Align::Centre}, 640, 610);
    return;
  }
  // Tests for a missing value, so a proposed offset of 0 is still shown.
  if (!view.offset_ms) {
    text.draw("Too few taps near the clicks to tell", {30, true, white, Align::Centre}, 640, 380);
    text.draw("Enter  try again    Esc  cancel", {18, false, soft, Align::Centre}, 640, 610);
    return;
  }
  const std::string offset = (*view.offset_ms > 0 ? "+" : "") + std::to_string(*view.offset_ms);
  text.draw(offset + " ms", {56, true, {255, 226, 120, 255}, Align::Centre}, 640, 360);
  text.draw("spread " + std::to_string(view.spread_ms) + " ms", {22, false, soft, Align::Centre},
            640, 440);
  text.draw("Enter  accept    Left, Right  adjust    Esc  cancel", {18, false, soft, Align::Centre},
            640, 610);
}

}  // namespace ritmo
