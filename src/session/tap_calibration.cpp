/*
 * Makes the click times of a track and measures how far a player's taps fall from them.
 * propose_offset pairs each tap with its nearest click, drops the distant ones, and reduces the
 * rest to a mean and a spread in milliseconds.
 */
#include "session/tap_calibration.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ritmo {
namespace {

constexpr int kBeatsPerBar = 4;
constexpr double kFarthestTap = 0.2;           // seconds from the nearest click
constexpr double kFarthestShareOfBeat = 0.35;  // of the time between two clicks

// The signed distance from `tap` to the nearest of the sorted `beats`.
double to_nearest(const std::vector<double>& beats, double tap) {
  // The nearest beat is the first one at or after the tap or the one before it. With beats 0 and
  // 0.5, a tap at 0.45 gives -0.05. Without beats the result stays infinite, which propose_offset
  // drops.
  const auto after = std::lower_bound(beats.begin(), beats.end(), tap);
  double best = std::numeric_limits<double>::infinity();
  if (after != beats.end()) best = tap - *after;
  if (after != beats.begin() && std::abs(tap - *(after - 1)) < std::abs(best))
    best = tap - *(after - 1);
  return best;
}

double farthest_counted(const std::vector<double>& beats) {
  if (beats.size() < 2) return kFarthestTap;
  // Clicks 0.5 seconds apart allow 0.175; clicks a second apart would allow 0.35, so the cap of
  // 0.2 holds.
  return std::min(kFarthestTap, kFarthestShareOfBeat * (beats[1] - beats[0]));
}

}  // namespace

std::vector<double> click_beats(double tempo, int bars) {
  std::vector<double> beats;
  if (tempo <= 0) return beats;
  for (int i = 0; i < bars * kBeatsPerBar; ++i) beats.push_back(i * 60 / tempo);
  return beats;
}

std::optional<OffsetProposal> propose_offset(const std::vector<double>& beats,
                                             const std::vector<double>& taps) {
  const double farthest = farthest_counted(beats);
  std::vector<double> distances;
  for (const double tap : taps) {
    const double d = to_nearest(beats, tap);
    if (std::abs(d) <= farthest) distances.push_back(d * 1000);
  }
  if (static_cast<int>(distances.size()) < kFewestCalibrationTaps) return std::nullopt;
  const double n = static_cast<double>(distances.size());
  double sum = 0;
  for (const double d : distances) sum += d;
  const double mean = sum / n;
  double squares = 0;
  for (const double d : distances) squares += (d - mean) * (d - mean);
  // Distances of 10, 10, 30 and 30 ms give a mean of 20 and a spread of 10.
  return OffsetProposal{mean, std::sqrt(squares / n), static_cast<int>(distances.size())};
}

}  // namespace ritmo
