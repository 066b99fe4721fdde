// What one frame of the engine costs on the synthetic scene, at sizes from a short level to a
// hundred times a long one, and what a snapshot of such a world costs.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "counters.h"
#include "runtime/world.h"
#include "synthetic_scene.h"

namespace ritmo::bench {
namespace {

void run_frames(benchmark::State& state, bool draw, double offset = 0) {
  const SyntheticScene scene(static_cast<int>(state.range(0)), offset);
  const World fresh = started(scene);
  World world = fresh;
  const FrameInput input;
  std::uint64_t since_start = 0;
  double contacts = 0;
  for (auto _ : state) {
    if (since_start == scene.frames_to_pass) {
      // The scene has scrolled by: start it again so that the avatar keeps meeting boxes.
      state.PauseTiming();
      contacts += world.reloj;
      world = fresh;
      since_start = 0;
      state.ResumeTiming();
    }
    world.step(input, draw);
    benchmark::DoNotOptimize(world.draw_list().sprites.data());
    ++since_start;
  }
  contacts += world.reloj;

  const auto instances = static_cast<double>(world.instance_count());
  state.counters["fps"] = per_second(1);
  state.counters["ns_per_instance"] = ns_per(instances);
  state.counters["instances"] = instances;
  state.counters["contacts_per_frame"] = contacts / static_cast<double>(state.iterations());
}

void BM_Frame(benchmark::State& state) {
  run_frames(state, false);
}
void BM_FrameWithDraw(benchmark::State& state) {
  run_frames(state, true);
}
// The same scene a third of a pixel off the grid: the slow path, every box moved one by one.
void BM_FrameOffGrid(benchmark::State& state) {
  run_frames(state, false, 1.0 / 3);
}

// A world part-way through the scene, its contact index built, as a solver would snapshot it.
World midway(const SyntheticScene& scene) {
  World world = started(scene);
  for (std::uint64_t i = 0; i < scene.frames_to_pass / 2; ++i) world.step(FrameInput{}, false);
  return world;
}

void report_per_instance(benchmark::State& state, const World& world) {
  const auto instances = static_cast<double>(world.instance_count());
  state.counters["ns_per_instance"] = ns_per(instances);
  state.counters["instances"] = instances;
}

void BM_WorldCopy(benchmark::State& state) {
  const SyntheticScene scene(static_cast<int>(state.range(0)));
  const World world = midway(scene);
  for (auto _ : state) {
    World copy = world;
    benchmark::DoNotOptimize(copy);
    benchmark::ClobberMemory();
  }
  report_per_instance(state, world);
}

// Restoring a snapshot into a world that already holds one reuses its storage.
void BM_WorldCopyAssign(benchmark::State& state) {
  const SyntheticScene scene(static_cast<int>(state.range(0)));
  const World world = midway(scene);
  World copy = world;
  for (auto _ : state) {
    copy = world;
    benchmark::DoNotOptimize(copy);
    benchmark::ClobberMemory();
  }
  report_per_instance(state, world);
}

BENCHMARK(BM_Frame)->Arg(1000)->Arg(5000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameWithDraw)->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameOffGrid)->Arg(5000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WorldCopy)->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WorldCopyAssign)->Arg(5000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ritmo::bench
