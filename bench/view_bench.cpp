// Drawing a level's frame as the front ends get it, beside the frame alone: the world draws only
// what can reach the view, so a drawn frame should cost little more than a bare one however long
// the level. Drawing every instance, as a world without a view does, is there for comparison.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "counters.h"
#include "game/level_rooms.h"
#include "runtime/world.h"
#include "session/play_session.h"
#include "shipped_levels.h"

namespace ritmo::bench {
namespace {

enum class Drawing { None, View, Everything };

void run_level(benchmark::State& state, std::string_view level, Drawing drawing) {
  const LevelRun& run = level_run(level);
  if (!playable(state, run)) return;
  World start = *run.start;
  if (drawing == Drawing::View) start.set_view(drawn_view());
  double sprites = 0;
  for (auto _ : state) {
    state.PauseTiming();
    World world = start;
    state.ResumeTiming();
    for (const FrameInput& input : run.inputs) {
      world.step(input, drawing != Drawing::None);
      sprites += static_cast<double>(world.draw_list().sprites.size());
    }
    benchmark::DoNotOptimize(world.reloj);
  }
  const auto frames = static_cast<double>(run.inputs.size());
  state.counters["ns_per_frame"] = ns_per(frames);
  state.counters["sprites_per_frame"] =
      sprites / (frames * static_cast<double>(state.iterations()));
}

// The two side by side, frame for frame, so that whatever else the machine is doing weighs on
// both alike: the figure the target is held to is their ratio.
void drawn_over_bare(benchmark::State& state, std::string_view level) {
  const LevelRun& run = level_run(level);
  if (!playable(state, run)) return;
  World drawn_start = *run.start;
  drawn_start.set_view(drawn_view());
  using Clock = std::chrono::steady_clock;
  Clock::duration bare_time{}, drawn_time{};
  for (auto _ : state) {
    state.PauseTiming();
    World bare = *run.start;
    World drawn = drawn_start;
    state.ResumeTiming();
    for (const FrameInput& input : run.inputs) {
      const Clock::time_point t0 = Clock::now();
      bare.step(input, false);
      const Clock::time_point t1 = Clock::now();
      drawn.step(input, true);
      const Clock::time_point t2 = Clock::now();
      bare_time += t1 - t0;
      drawn_time += t2 - t1;
    }
    benchmark::DoNotOptimize(drawn.draw_list().sprites.data());
  }
  const double frames =
      static_cast<double>(run.inputs.size()) * static_cast<double>(state.iterations());
  const auto ns = [](Clock::duration d) {
    return static_cast<double>(std::chrono::duration_cast<std::chrono::nanoseconds>(d).count());
  };
  state.counters["bare_ns_per_frame"] = ns(bare_time) / frames;
  state.counters["drawn_ns_per_frame"] = ns(drawn_time) / frames;
  state.counters["drawn_over_bare"] = ns(drawn_time) / ns(bare_time);
}

[[maybe_unused]] const bool registered = [] {
  const struct {
    const char* name;
    Drawing drawing;
  } ways[] = {
      {"bare", Drawing::None}, {"drawn", Drawing::View}, {"drawn_all", Drawing::Everything}};
  for (std::string_view level : kLevelRooms)
    for (const auto& way : ways) {
      const std::string name = "BM_DrawnStep/" + std::string(level) + "/" + way.name;
      const Drawing drawing = way.drawing;
      benchmark::RegisterBenchmark(name.c_str(), [level, drawing](benchmark::State& s) {
        run_level(s, level, drawing);
      })->Unit(benchmark::kMillisecond);
    }
  for (std::string_view level : kLevelRooms)
    benchmark::RegisterBenchmark(("BM_DrawnOverBare/" + std::string(level)).c_str(),
                                 [level](benchmark::State& s) { drawn_over_bare(s, level); })
        ->Unit(benchmark::kMillisecond);
  return true;
}();

}  // namespace
}  // namespace ritmo::bench
