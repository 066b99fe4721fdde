// The arithmetic that lets the world leave scenery where it is. An instance that nothing runs
// for each frame, with no gravity, moving by the same step every frame as the others of its group,
// has a position and an animation frame that depend only on how many frames have passed.
// Bringing it up to date adds the group's step once for each frame it missed, in order, which
// gives the very double that stepping it each frame would have: adding is rounded at each sum, so
// k steps are not one product in general (repeated_steps.h takes them a binade at a time). On a
// quarter-pixel grid with whole steps, far below 2^53, every sum is exact and the product is the
// same, in one go; so it is for an animation by whole frames or by steps of a 2^-16 frame.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "runtime/repeated_steps.h"

namespace ritmo {

// Bounds on places, per-frame steps and the age of a group. On the grid they keep every sum
// exact. Off it, the tighter ones keep a rider below 2^30, where each sum rounds by at most 2^-23,
// so that within the shorter age it drifts from the group's product by less than an eighth of a
// pixel, which the indexes' pixel of margin covers.
inline constexpr double kMaxRidingPlace = 1099511627776.0;    // 2^40
inline constexpr double kMaxRidingStep = 1048576.0;           // 2^20
inline constexpr std::uint64_t kMaxGroupAge = 1ull << 30;     // frames
inline constexpr double kMaxReplayedPlace = 536870912.0;      // 2^29
inline constexpr double kMaxReplayedStep = 256.0;             // 2^8
inline constexpr std::uint64_t kMaxReplayedAge = 1ull << 20;  // frames

// A whole number within `limit`, and not -0, whose sign a sum of zeros would not keep.
inline bool whole_within(double v, double limit) {
  // The range test comes first, so that the conversion is defined (and NaN fails it).
  return std::abs(v) <= limit && v == static_cast<double>(static_cast<std::int64_t>(v)) &&
         !(v == 0 && std::signbit(v));
}

// A place that whole steps keep exact: on the quarter-pixel grid within `limit`, or anything that
// does not move on that axis. -0 is out, whose sign a sum of zeros would not keep.
inline bool exact_along(double place, double step, double limit = kMaxRidingPlace) {
  if (!whole_within(step, kMaxRidingStep)) return false;
  if (step == 0) return !(place == 0 && std::signbit(place));
  return whole_within(place * 4, limit * 4);
}

// `place` moved by `step` `k` times (k > 0), as k frames would; `before` is where it was one
// step earlier. A rider joins within 2^40 and moves at most 2^50 while its group lasts, so a place
// read within 2^48 stays below 2^51: still exact on the quarter-pixel grid.
inline double ridden(double place, double step, std::uint64_t k, double& before) {
  if (exact_along(place, step, kMaxRidingPlace * 256)) {
    const double now = place + step * static_cast<double>(k);
    before = now - step;
    return now;
  }
  before = repeated_sum(place, step, k - 1);
  return before + step;
}

// Steps of animation finer than whole frames that stay exact: on this grid of a frame, by at most
// this much, for a group's age, every sum and wrap is exact below 2^53 of the grid.
inline constexpr double kFineAnimationGrid = 65536.0;  // 2^16 to a frame
inline constexpr double kMaxFineAnimationStep = 64.0;  // 2^6 frames

// Whether the animation can ride at all: any step, from a frame in [0, frames).
inline bool rides_animating(double index, double speed, int frames) {
  return index >= 0 && index < frames && std::abs(speed) <= kMaxRidingStep;  // and not NaN
}

// Whether its frame after any number of steps is one product and one wrap: whole frames by whole
// steps, or both on the fine grid. -0 is out, whose sign a sum of zeros would not keep.
inline bool exact_animation(double index, double speed, int frames) {
  if (whole_within(index, frames - 1) && whole_within(speed, kMaxRidingStep)) return true;
  return whole_within(index * kFineAnimationGrid, frames * kFineAnimationGrid - 1) &&
         whole_within(speed * kFineAnimationGrid, kMaxFineAnimationStep * kFineAnimationGrid);
}

// An animation frame in [0, frames), advanced `ticks` times by `speed`, wrapping as one step at
// a time would (the caller checks that it rides_animating()).
inline double advanced_index(double index, double speed, int frames, std::uint64_t ticks) {
  if (!exact_animation(index, speed, frames)) return replayed_index(index, speed, frames, ticks);
  const double f = frames;
  const double v = index + speed * static_cast<double>(ticks);
  return std::fmod(std::fmod(v, f) + f, f);
}

// Groups at once: the level's scroll, what stands still, and a few more ways of moving.
inline constexpr std::size_t kScrollGroups = 4;

// The instances moving together: their shared step and how many of them ride.
struct ScrollGroup {
  double dx = 0, dy = 0;
  std::size_t riders = 0;
  std::uint64_t formed_at = 0;  // the motion count when the first rider joined
  std::uint64_t epoch = 0;      // counts formations, so a stale index is never read as current
  bool replayed = false;        // a rider joined off the grid: the shorter age applies
};

}  // namespace ritmo
