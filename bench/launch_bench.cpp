// How long a player waits for the game: the real game started without a display on one core
// and on two, from its start to its first menu frame shown, with its art drawn and its music
// synthesised as a launch does it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "child_process.h"

namespace ritmo::bench {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::string_view kFirstFrame = "first frame shown after ";

struct Launch {
  double wall_ms = -1;  // from the start to the game's line, as seen from outside
  double game_ms = -1;  // what the game measured from its own start
  std::string error;
};

// A silent audio device, so that the music is still synthesised; the game says when its first
// frame is shown, and is ended then.
Launch launch_once(const std::string& binary, const std::vector<int>& cores) {
  const auto began = Clock::now();
  ChildProcess game(
      {binary},
      {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy", "RITMO_REPORT_FIRST_FRAME=1"}, cores);
  if (!game.error().empty()) return {-1, -1, game.error()};
  const bool shown = game.read_until(kFirstFrame, 60) && game.read_until(" ms\n", 60);
  const double wall = std::chrono::duration<double, std::milli>(Clock::now() - began).count();
  if (!shown) return {-1, -1, "no first frame: " + game.said()};
  const std::size_t at = game.said().find(kFirstFrame) + kFirstFrame.size();
  return {wall, std::stod(game.said().substr(at)), ""};
}

void BM_FrontLaunch(benchmark::State& state) {
  const std::string binary = game_binary();
  const std::vector<int> cores = last_cores(static_cast<int>(state.range(0)));
  if (binary.empty()) {
    state.SkipWithError("the game is not built beside this program");
    return;
  }
  if (static_cast<int>(cores.size()) != state.range(0)) {
    state.SkipWithError("this process may not run on that many cores");
    return;
  }
  double wall = 0, game = 0;
  for (auto _ : state) {
    const Launch launch = launch_once(binary, cores);
    if (!launch.error.empty()) {
      state.SkipWithError(launch.error.c_str());
      break;
    }
    state.SetIterationTime(launch.wall_ms / 1e3);
    wall += launch.wall_ms, game += launch.game_ms;
  }
  if (state.error_occurred()) return;
  const auto n = static_cast<double>(state.iterations());
  state.counters["cores"] = static_cast<double>(cores.size());
  state.counters["ms_to_first_frame"] = wall / n;
  state.counters["ms_inside_game"] = game / n;
}
BENCHMARK(BM_FrontLaunch)
    ->ArgName("cores")
    ->Arg(1)
    ->Arg(2)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ritmo::bench
