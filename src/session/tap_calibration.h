// Calibrating the audio offset: the player taps along to a click track, and the taps' mean
// distance from the clicks is how late the sound reaches them.
#pragma once

#include <optional>
#include <vector>

namespace ritmo {

// Fewer counted taps than this say too little about the player's sound to propose an offset.
inline constexpr int kFewestCalibrationTaps = 4;

// The moments in seconds of the clicks of `bars` bars of four beats at `tempo`, the first at 0.
std::vector<double> click_beats(double tempo, int bars);

struct OffsetProposal {
  double offset_ms = 0;  // mean of tap minus nearest click: positive when the taps come late
  double spread_ms = 0;  // the standard deviation of those distances
  int taps = 0;          // the taps counted
};

// The offset the taps propose, `taps` and the sorted `beats` in seconds on the same clock. A tap
// more than a third of the way to the next click, or a fifth of a second, from its nearest click
// was a stray press rather than an answer to a click, and is left out. None with too few counted.
std::optional<OffsetProposal> propose_offset(const std::vector<double>& beats,
                                             const std::vector<double>& taps);

}  // namespace ritmo
