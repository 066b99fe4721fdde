// What a practice checkpoint costs on the largest levels: one copy of the world halfway through
// the level's stored solution, its time and the heap bytes it takes.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "heap_counter.h"
#include "runtime/world.h"
#include "shipped_levels.h"

namespace ritmo::bench {
namespace {

void BM_CheckpointSnapshot(benchmark::State& state, const std::string& level) {
  const LevelRun& run = level_run(level);
  if (!playable(state, run)) return;
  World world = *run.start;
  for (std::size_t f = 0; f < run.inputs.size() / 2; ++f) world.step(run.inputs[f], false);
  std::uint64_t bytes = 0;
  for (auto _ : state) {
    const std::uint64_t before = heap_bytes();
    World copy = world;
    bytes = heap_bytes() - before;
    benchmark::DoNotOptimize(copy);
    benchmark::ClobberMemory();
  }
  state.counters["snapshot_bytes"] = static_cast<double>(bytes + sizeof(World));
  state.counters["instances"] = static_cast<double>(world.instance_count());
}

BENCHMARK_CAPTURE(BM_CheckpointSnapshot, PENTAKILL, std::string("PENTAKILL"))
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_CheckpointSnapshot, MEGALOVANIA, std::string("MEGALOVANIA"))
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ritmo::bench
