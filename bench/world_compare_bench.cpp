// What the solver pays to tell whether two runs of a level have met again: comparing the world
// halfway through the stored solution with a copy of itself, and with a run that parted from it
// a second earlier by letting go of every key.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>

#include "runtime/world.h"
#include "shipped_levels.h"

namespace ritmo::bench {
namespace {

constexpr std::size_t kPartedFrames = 30;

void BM_SameState(benchmark::State& state, const std::string& level, bool parted) {
  const LevelRun& run = level_run(level);
  if (!playable(state, run)) return;
  const std::size_t half = run.inputs.size() / 2;
  World world = *run.start;
  for (std::size_t f = 0; f < half - kPartedFrames; ++f) world.step(run.inputs[f], false);
  World other = world;
  for (std::size_t f = half - kPartedFrames; f < half; ++f) {
    world.step(run.inputs[f], false);
    other.step(parted ? FrameInput{} : run.inputs[f], false);
  }
  bool same = false;
  for (auto _ : state) {
    same = world.same_state(other);
    benchmark::DoNotOptimize(same);
  }
  if (same == parted) state.SkipWithError("the runs did not turn out as the case says");
  state.counters["instances"] = static_cast<double>(world.instance_count());
}

BENCHMARK_CAPTURE(BM_SameState, PENTAKILL / met, std::string("PENTAKILL"), false)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SameState, PENTAKILL / parted, std::string("PENTAKILL"), true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SameState, MEGALOVANIA / met, std::string("MEGALOVANIA"), false)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SameState, MEGALOVANIA / parted, std::string("MEGALOVANIA"), true)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ritmo::bench
