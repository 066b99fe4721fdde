// What `ritmo solve` costs a user: the real command run whole on each shipped level (the search,
// the centring of its presses and the measuring of every timing window), with one thread on one
// core and with two threads on two cores. Slow, so the default run leaves these out.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "child_process.h"
#include "game/level_rooms.h"

namespace ritmo::bench {
namespace {

void solve_level(benchmark::State& state, const std::string& level) {
  const auto threads = static_cast<int>(state.range(0));
  const std::string binary = game_binary();
  const std::vector<int> cores = last_cores(threads);
  if (binary.empty()) {
    state.SkipWithError("the game is not built beside this program");
    return;
  }
  if (static_cast<int>(cores.size()) != threads) {
    state.SkipWithError("this process may not run on that many cores");
    return;
  }
  for (auto _ : state) {
    const auto began = std::chrono::steady_clock::now();
    ChildProcess solve({binary, "solve", level, "--rooms", RITMO_ASSETS_DIR "/rooms", "--threads",
                        std::to_string(threads)},
                       {}, cores);
    const int status = solve.wait();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - began;
    if (!solve.error().empty() || status != 0) {
      state.SkipWithError((solve.error() + solve.said()).c_str());
      break;
    }
    state.SetIterationTime(took.count());
  }
  state.counters["threads"] = threads;
}

[[maybe_unused]] const bool registered = [] {
  for (std::string_view level : kLevelRooms)
    benchmark::RegisterBenchmark(
        ("BM_Solve/" + std::string(level)).c_str(),
        [name = std::string(level)](benchmark::State& s) { solve_level(s, name); })
        ->ArgName("threads")
        ->Arg(1)
        ->Arg(2)
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kSecond);
  return true;
}();

}  // namespace
}  // namespace ritmo::bench
