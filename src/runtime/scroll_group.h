// The arithmetic that lets the world leave scenery where it is. An instance that nothing runs
// for each frame, with no gravity, moving by the same whole number of pixels every frame as the
// others of its group and animating by whole frames, has a position and an animation frame that
// depend only on how many frames have passed. With whole numbers far below 2^53 every sum is
// exact, so adding k steps at once gives the very double that k single steps would have.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace ritmo {

// Bounds that keep every sum exact: places, per-frame steps and the age of a group.
inline constexpr double kMaxRidingPlace = 1099511627776.0;  // 2^40
inline constexpr double kMaxRidingStep = 1048576.0;         // 2^20
inline constexpr std::uint64_t kMaxGroupAge = 1ull << 30;   // frames

// A whole number within `limit`, and not -0, whose sign a sum of zeros would not keep.
inline bool whole_within(double v, double limit) {
  // The range test comes first, so that the conversion is defined (and NaN fails it).
  return std::abs(v) <= limit && v == static_cast<double>(static_cast<std::int64_t>(v)) &&
         !(v == 0 && std::signbit(v));
}

// A place that moving by `step` again and again keeps exact: a whole number, or anything finite
// that does not move on that axis.
inline bool exact_along(double place, double step) {
  if (step == 0) return std::isfinite(place) && !(place == 0 && std::signbit(place));
  return whole_within(place, kMaxRidingPlace);
}

// An animation frame in [0, frames), advanced `ticks` times by `speed`, wrapping as one step
// at a time would (the caller checks that index and speed are whole numbers).
inline double advanced_index(double index, double speed, int frames, std::uint64_t ticks) {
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
};

}  // namespace ritmo
