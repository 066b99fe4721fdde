// The counters every figure is reported in, so that the table reads one unit per measure.
#pragma once

#include <benchmark/benchmark.h>

namespace ritmo::bench {

// `count` things per iteration, as a rate per second of measured time.
inline benchmark::Counter per_second(double count_per_iteration) {
  return benchmark::Counter(count_per_iteration, benchmark::Counter::kIsIterationInvariantRate);
}

// Measured nanoseconds per iteration and per one of `units` (say, instances in a frame).
inline benchmark::Counter ns_per(double units_per_iteration) {
  return benchmark::Counter(
      units_per_iteration * 1e-9,
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

}  // namespace ritmo::bench
