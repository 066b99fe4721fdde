// How many heap allocations a frame makes once a shipped level, or the synthetic scene, is under
// way, and which kinds the frames spawn.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <string>

#include "game/level_rooms.h"
#include "heap_counter.h"
#include "runtime/world.h"
#include "shipped_levels.h"
#include "synthetic_scene.h"

namespace ritmo::bench {
namespace {

// Long enough for the first screens' one-off growth (index, scratch lists) to be behind.
constexpr std::size_t kWarmUpFrames = 300;

// Which kinds appeared after the warm-up: the instances made since `newest`, which the world
// keeps at the end of its id-ordered list.
class SpawnWatch {
 public:
  explicit SpawnWatch(const World& world) : newest_(newest(world)) {}
  // Walks back from the newest instance and stops at the first id already seen, so the cost
  // follows the number of spawns and not the size of the world. It needs the list to be in id
  // order. With the mark at 40 and a list ending 38, 40, 41, 43, it counts 43 and 41, stops at 40
  // and moves the mark to 43. An instance that has left the list before the frame ends is not
  // counted.
  void after_frame(const World& world) {
    const std::vector<Instance>& all = world.instances();
    for (auto it = all.rbegin(); it != all.rend() && it->id > newest_; ++it) {
      seen_[it->kind] = true;
      ++created_;
    }
    // The maximum keeps the mark from moving back when the newest instances have gone from the
    // list.
    newest_ = std::max(newest_, newest(world));
  }
  std::uint64_t created() const { return created_; }
  // Each kind appears once, in order of kind id, however many instances it had; the text is empty
  // when nothing spawned.
  std::string kinds(const Ruleset& rules) const {
    std::string names;
    for (std::size_t k = 0; k < seen_.size(); ++k)
      if (seen_[k]) names += (names.empty() ? "" : " ") + rules.kind(static_cast<KindId>(k)).name;
    return names;
  }

 private:
  static InstanceId newest(const World& world) {
    return world.instances().empty() ? kNoInstance : world.instances().back().id;
  }
  InstanceId newest_;
  std::uint64_t created_ = 0;
  std::array<bool, kMaxKinds> seen_{};
};

// Calls `step` with 0 to `frames` - 1 between two readings of the heap counter. The allocations
// are those of the last iteration, while the spawns add up over all of them and the world is never
// reset, so the figures belong together only when the benchmark runs one iteration, as both users
// register it. `frames` must be above zero, being the divisor.
template <class Step>
void count_heap(benchmark::State& state, World& world, std::size_t frames, Step step) {
  SpawnWatch spawns(world);
  std::uint64_t allocations = 0;
  for (auto _ : state) {
    const std::uint64_t before = heap_allocations();
    for (std::size_t f = 0; f < frames; ++f) {
      step(f);
      // This runs inside the counted span, so its bookkeeping is a fixed array and two numbers,
      // with no container that could grow.
      spawns.after_frame(world);
    }
    allocations = heap_allocations() - before;
  }
  const auto n = static_cast<double>(frames);
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / n;
  state.counters["frames"] = n;
  state.counters["created_per_frame"] = static_cast<double>(spawns.created()) / n;
  const std::string kinds = spawns.kinds(world.rules());
  if (!kinds.empty()) state.SetLabel("spawns " + kinds);
}

void level_heap(benchmark::State& state, std::string_view level) {
  const LevelRun& run = level_run(level);
  if (!playable(state, run)) return;
  World world = *run.start;
  // Half the run is the limit, so that a short level still has frames to count: 1000 inputs give
  // 300 to warm up and 700 counted, 400 inputs give 200 and 200.
  const std::size_t warm = std::min(kWarmUpFrames, run.inputs.size() / 2);
  for (std::size_t f = 0; f < warm; ++f) world.step(run.inputs[f], false);
  count_heap(state, world, run.inputs.size() - warm,
             [&](std::size_t f) { world.step(run.inputs[warm + f], false); });
}

void BM_SyntheticHeap(benchmark::State& state) {
  const SyntheticScene scene(static_cast<int>(state.range(0)));
  World world = started(scene);
  for (std::size_t f = 0; f < kWarmUpFrames; ++f) world.step(FrameInput{}, false);
  const FrameInput input;
  // `started` has already run the first frame. For 5000 boxes `frames_to_pass` is 2647, which
  // leaves 2346 frames to count. The subtraction is unsigned, so the scene must take more than 301
  // frames to pass.
  count_heap(state, world, scene.frames_to_pass - kWarmUpFrames - 1,
             [&](std::size_t) { world.step(input, false); });
}
BENCHMARK(BM_SyntheticHeap)->Arg(5000)->Iterations(1)->Unit(benchmark::kMillisecond);

[[maybe_unused]] const bool registered = [] {
  for (std::string_view level : kLevelRooms)
    benchmark::RegisterBenchmark(("BM_LevelHeap/" + std::string(level)).c_str(),
                                 [level](benchmark::State& s) { level_heap(s, level); })
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
  return true;
}();

}  // namespace
}  // namespace ritmo::bench
