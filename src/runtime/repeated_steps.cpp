#include "runtime/repeated_steps.h"

#include <algorithm>
#include <cfloat>
#include <limits>

namespace ritmo {
namespace {

// From a value, the next `steps` additions of a step each add exactly `increment`.
struct Stretch {
  double increment = 0;
  std::uint64_t steps = 0;
};

constexpr std::uint64_t kForever = std::numeric_limits<std::uint64_t>::max();

Stretch stretch_of(double value, double step) {
  const double size = std::fabs(value);
  // Zero and the subnormals have no binade of their own; infinities and NaN are left to the
  // additions themselves.
  if (!(size >= DBL_MIN) || !std::isfinite(size) || !std::isfinite(step)) return {};
  int e = 0;
  std::frexp(size, &e);  // size is in [2^(e-1), 2^e), spaced by 2^(e-53)
  const double spacing = std::ldexp(1.0, e - 53);
  // In spacings, away from zero: the size is `at` and a step moves it by `toward`, whose sum
  // rounds to the nearest whole number, a tie to the even one.
  const auto at = static_cast<std::int64_t>(std::ldexp(size, 53 - e));
  const double toward = (value < 0 ? -step : step) / spacing;
  if (!(std::fabs(toward) < 0x1p52)) return {};
  // From an odd size a tie rounds the first sum otherwise than those after it, which are even.
  if (std::fabs(toward - std::trunc(toward)) == 0.5 && at % 2 != 0) return {};
  const double by = std::nearbyint(toward);
  const double increment = (value < 0 ? -by : by) * spacing;
  // While the sums stay a spacing inside the binade, each exact sum lies within half a spacing
  // of the next value, inside the binade too, and rounds to it.
  constexpr std::int64_t kLow = (std::int64_t{1} << 52) + 1;
  constexpr std::int64_t kHigh = (std::int64_t{1} << 53) - 1;
  const auto b = static_cast<std::int64_t>(by);
  if (b == 0) return at >= kLow ? Stretch{increment, kForever} : Stretch{};
  const std::int64_t room = b > 0 ? (kHigh - at) / b : (at - kLow) / -b;
  return {increment, room > 0 ? static_cast<std::uint64_t>(room) : 0};
}

}  // namespace

// Within a stretch the n-th value is a whole number of spacings inside the binade, so the product
// and the sum that reach it are exact.
double repeated_sum(double place, double step, std::uint64_t k) {
  while (k > 0) {
    const Stretch s = stretch_of(place, step);
    if (s.steps == 0) {
      place += step;
      --k;
      continue;
    }
    const std::uint64_t n = std::min(k, s.steps);
    place += s.increment * static_cast<double>(n);
    k -= n;
  }
  return place;
}

double replayed_index(double index, double speed, int frames, std::uint64_t ticks) {
  while (ticks > 0) {
    std::uint64_t n = 0;
    Stretch s;
    // Runs of steps that stay within [0, frames); a step that wraps is taken on its own.
    if (index >= 0 && index < frames) {
      s = stretch_of(index, speed);
      n = std::min(ticks, s.steps);
      if (n > 0 && s.increment > 0) {
        const double room = std::floor((frames - index) / s.increment);
        if (room < static_cast<double>(n)) n = room > 0 ? static_cast<std::uint64_t>(room) : 0;
        while (n > 0 && !(index + s.increment * static_cast<double>(n) < frames)) --n;
      }
    }
    if (n == 0) {
      index = next_frame_index(index, speed, frames);
      --ticks;
      continue;
    }
    index += s.increment * static_cast<double>(n);
    ticks -= n;
  }
  return index;
}

}  // namespace ritmo
