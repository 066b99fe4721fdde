// What one frame of the engine costs on the synthetic scene, at sizes from a short level to a
// hundred times a long one: the step alone, the step with every instance read afterwards (as a
// tool that looks at the whole world does, which brings all deferred scenery up to date), the
// step of the same scene off the pixel grid, and the step with every box moving itself, as
// scenery that cannot ride a scroll group does. And what a snapshot of such a world costs.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "counters.h"
#include "runtime/world.h"
#include "synthetic_scene.h"

namespace ritmo::bench {
namespace {

enum class After { nothing, read_all };
enum class Groups { ridden, off };

// Reads what a reader of every instance would: each one's position.
double read_every_instance(const World& world) {
  double sum = 0;
  for (const Instance& in : world.instances()) sum += in.x() + in.y();
  return sum;
}

void run_frames(benchmark::State& state, After after, double offset = 0,
                Groups groups = Groups::ridden) {
  const SyntheticScene scene(static_cast<int>(state.range(0)), offset);
  const World fresh = started(scene, groups == Groups::ridden);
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
    world.step(input, /*draw=*/false);
    if (after == After::read_all) benchmark::DoNotOptimize(read_every_instance(world));
    ++since_start;
  }
  contacts += world.reloj;

  const auto instances = static_cast<double>(world.instance_count());
  state.counters["fps"] = per_second(1);
  state.counters["instances"] = instances;
  state.counters["contacts_per_frame"] = contacts / static_cast<double>(state.iterations());
}

void BM_Frame(benchmark::State& state) {
  run_frames(state, After::nothing);
}
void BM_FrameReadAll(benchmark::State& state) {
  run_frames(state, After::read_all);
}
// The same scene a third of a pixel off the grid.
void BM_FrameOffGrid(benchmark::State& state) {
  run_frames(state, After::nothing, 1.0 / 3);
}
void BM_FrameMovingItself(benchmark::State& state) {
  run_frames(state, After::nothing, 0, Groups::off);
}

// A world part-way through the scene, its contact index built, as a solver would snapshot it.
World midway(const SyntheticScene& scene) {
  World world = started(scene);
  for (std::uint64_t i = 0; i < scene.frames_to_pass / 2; ++i) world.step(FrameInput{}, false);
  return world;
}

void report_size(benchmark::State& state, const World& world) {
  state.counters["instances"] = static_cast<double>(world.instance_count());
}

void BM_WorldCopy(benchmark::State& state) {
  const SyntheticScene scene(static_cast<int>(state.range(0)));
  const World world = midway(scene);
  for (auto _ : state) {
    World copy = world;
    benchmark::DoNotOptimize(copy);
    benchmark::ClobberMemory();
  }
  report_size(state, world);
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
  report_size(state, world);
}

void scene_sizes(benchmark::internal::Benchmark* b) {
  for (const int boxes : kSceneSizes) b->Arg(boxes);
  b->Unit(benchmark::kMicrosecond);
}
BENCHMARK(BM_Frame)->Apply(scene_sizes);
BENCHMARK(BM_FrameReadAll)->Apply(scene_sizes);
BENCHMARK(BM_FrameOffGrid)->Apply(scene_sizes);
BENCHMARK(BM_FrameMovingItself)->Apply(scene_sizes);
BENCHMARK(BM_WorldCopy)->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WorldCopyAssign)->Arg(5000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ritmo::bench
