// The shipped levels played by their stored solutions on one core, timed per frame four ways:
// the step alone; the step and the simulator's report of the frame, as `ritmo sim --trace
// O_MUERTE_01` writes it (into a buffer that is thrown away); the step with its drawing (the
// draw list the front ends paint); and the step of the level moved half a pixel off the grid.
#include <benchmark/benchmark.h>

#include <string>

#include "counters.h"
#include "game/level_rooms.h"
#include "kinds/kinds.h"
#include "runtime/world.h"
#include "session/play_session.h"
#include "shipped_levels.h"
#include "sim/frame_report.h"
#include "sim/json_lines.h"

namespace ritmo::bench {
namespace {

// A room drawn in Tiled with snapping off lands its instances on half pixels.
constexpr double kOffGrid = 0.5;

enum class Extra { none, sim_report, drawing };

void play(benchmark::State& state, const LevelRun& run, Extra extra) {
  if (!playable(state, run)) return;
  KindSet traced;
  traced.set(id(Kind::O_MUERTE_01));
  JsonLine line;
  for (auto _ : state) {
    state.PauseTiming();
    World world = *run.start;
    // As the front ends draw: only what can be in view.
    if (extra == Extra::drawing) world.set_view(drawn_view());
    state.ResumeTiming();
    for (const FrameInput& input : run.inputs) {
      world.step(input, extra == Extra::drawing);
      if (extra == Extra::sim_report) {
        write_frame_report(world, traced, line);
        benchmark::DoNotOptimize(line.text().data());
      }
    }
    benchmark::DoNotOptimize(world.draw_list().sprites.data());
  }
  const auto frames = static_cast<double>(run.inputs.size());
  state.counters["fps"] = per_second(frames);
  state.counters["ns_per_frame"] = ns_per(frames);
  state.counters["frames"] = frames;
}

[[maybe_unused]] const bool registered = [] {
  for (std::string_view level : kLevelRooms) {
    const std::string name(level);
    const auto add = [&](const std::string& family, auto body) {
      benchmark::RegisterBenchmark((family + "/" + name).c_str(), body)
          ->Unit(benchmark::kMillisecond);
    };
    add("BM_Level", [level](benchmark::State& s) { play(s, level_run(level), Extra::none); });
    add("BM_LevelSimReport",
        [level](benchmark::State& s) { play(s, level_run(level), Extra::sim_report); });
    add("BM_LevelDrawn",
        [level](benchmark::State& s) { play(s, level_run(level), Extra::drawing); });
    add("BM_LevelOffGrid",
        [level](benchmark::State& s) { play(s, shifted_level_run(level, kOffGrid), Extra::none); });
  }
  return true;
}();

}  // namespace
}  // namespace ritmo::bench
