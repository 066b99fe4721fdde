/*
 * Computes play figures from plain lists of frames, windows and colours, with no world involved.
 * The functions keep no state. colour_changes yields ascending frames, the order that most_in_span
 * relies on, and on_beat applies on_half_beat both to the presses and to every frame of the level,
 * so that the two shares can be compared.
 */
#include "solver/play_figures.h"

#include <algorithm>
#include <cmath>

namespace ritmo {

// Slides a window whose two ends only move forward. Frames 10, 20, 39, 40 with span 30 give 3 from
// frame 10; at 40 the start moves to 20, and the equal count does not replace the earlier one.
// `span` must be at least 1.
Busiest most_in_span(const std::vector<std::uint64_t>& frames, std::uint64_t span) {
  Busiest most;
  for (std::size_t first = 0, last = 0; last < frames.size(); ++last) {
    while (frames[last] - frames[first] >= span) ++first;
    if (last - first + 1 > most.count) most = {last - first + 1, frames[first]};
  }
  return most;
}

std::optional<double> median_of(std::vector<std::uint64_t> values) {
  if (values.empty()) return std::nullopt;
  std::sort(values.begin(), values.end());
  const std::size_t half = values.size() / 2;
  if (values.size() % 2 == 1) return static_cast<double>(values[half]);
  return (static_cast<double>(values[half - 1]) + static_cast<double>(values[half])) / 2;
}

// At tempo 120 a half-beat is 7.5 frames: frame 8 is 0.5 away and counts, frame 9 is 1.5 away and
// does not.
bool on_half_beat(std::uint64_t frame, double tempo) {
  const double half_beat = 30.0 * 60.0 / (2 * tempo);
  const double at = static_cast<double>(frame);
  // A tolerance for the rounding of half-beats that fall a whole frame away.
  return std::abs(at - std::round(at / half_beat) * half_beat) <= 1 + 1e-9;
}

OnBeat on_beat(const std::vector<std::uint64_t>& presses, double tempo, std::uint64_t length) {
  OnBeat result;
  if (!presses.empty()) {
    const auto hits = std::count_if(presses.begin(), presses.end(),
                                    [&](std::uint64_t f) { return on_half_beat(f, tempo); });
    result.fraction = static_cast<double>(hits) / static_cast<double>(presses.size());
  }
  // At tempo 120 and length 15, frames 1, 7, 8, 14 and 15 count, a chance of 1/3.
  std::uint64_t counted = 0;
  for (std::uint64_t f = 1; f <= length; ++f) counted += on_half_beat(f, tempo);
  if (length > 0) result.chance = static_cast<double>(counted) / static_cast<double>(length);
  return result;
}

std::vector<std::uint64_t> colour_changes(const std::vector<Color>& fill) {
  std::vector<std::uint64_t> changes;
  for (std::size_t f = 2; f < fill.size(); ++f)
    if (fill[f] != fill[f - 1]) changes.push_back(f);
  return changes;
}

// `windows[i]` belongs to `presses[i]` and must not be 0. Windows of 2 and 4 frames in one stretch
// load it with 0.75.
Stretch hardest_stretch(const std::vector<std::uint64_t>& presses,
                        const std::vector<std::uint64_t>& windows, std::uint64_t length) {
  Stretch best;
  bool found = false;
  // Length 359 tries starts 0 and 30, as 60 + 300 goes past the end.
  for (std::uint64_t start = 0; start == 0 || start + kStretchFrames <= length;
       start += kSecondFrames) {
    double load = 0;
    for (std::size_t i = 0; i < presses.size(); ++i)
      if (presses[i] >= start && presses[i] < start + kStretchFrames)
        load += 1.0 / static_cast<double>(windows[i]);
    if (found && load <= best.load) continue;
    found = true;
    best.start = start, best.load = load;
  }
  const double middle = static_cast<double>(best.start) + kStretchFrames / 2.0;
  best.in_second_half = middle > static_cast<double>(length) / 2;
  return best;
}

}  // namespace ritmo
