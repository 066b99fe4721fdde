// How long the solver takes to find an answer for each shipped level, on one thread and on
// every core. Slow, so the default run leaves these out.
#include <benchmark/benchmark.h>

#include <string>
#include <thread>

#include "counters.h"
#include "game/game_rules.h"
#include "game/level_rooms.h"
#include "shipped_levels.h"
#include "solver/shared_rooms.h"
#include "solver/solver.h"

namespace ritmo::bench {
namespace {

void solve_level(benchmark::State& state, std::string_view level, unsigned threads) {
  // The shipped rooms may not be shared between threads, and the solver may use several, so the
  // search gets them through this wrapper. It is declared before the world that points to it, and
  // so outlives it.
  const SharedRooms rooms(shipped_rooms());
  std::string error;
  const RoomLayout* room = rooms.find(std::string(level), &error);
  if (!room) {
    state.SkipWithError(error.c_str());
    for (auto _ : state) {
    }
    return;
  }
  World start(game_rules(), &rooms, 0);
  start.begin(*room);
  SolveOptions options;
  options.threads = threads;
  SolveResult result;
  // Only the search is timed; loading the room and beginning the level are done by now.
  for (auto _ : state) result = solve(start, options);
  if (!result.solved) state.SkipWithError("no solution found");
  const auto frames = static_cast<double>(result.frames_simulated);
  // These are the frames simulated over the whole search, not the length of the level, so the rate
  // below measures the solver's throughput.
  state.counters["frames_simulated"] = frames;
  state.counters["fps"] = per_second(frames);
  // Zero threads stands for every core, so the machine's own count is reported in its place; the
  // standard library may give 0 if it cannot tell.
  state.counters["cores"] = threads == 0 ? std::thread::hardware_concurrency() : threads;
  state.counters["beaten_frame"] = static_cast<double>(result.beaten_frame);
}

[[maybe_unused]] const bool registered = [] {
  for (std::string_view level : kLevelRooms) {
    const std::string name(level);
    // The init-capture copies the thread count into the lambda, which runs long after this loop
    // has ended. Real time is used because the default CPU time covers the main thread alone and
    // would miss work done by the solver's other threads.
    for (const auto& [suffix, threads] : {std::pair{"1_thread", 1u}, std::pair{"all_cores", 0u}})
      benchmark::RegisterBenchmark(
          ("BM_Solver/" + name + "/" + suffix).c_str(),
          [level, threads = threads](benchmark::State& s) { solve_level(s, level, threads); })
          ->Iterations(1)
          ->UseRealTime()
          ->Unit(benchmark::kSecond);
  }
  return true;
}();

}  // namespace
}  // namespace ritmo::bench
