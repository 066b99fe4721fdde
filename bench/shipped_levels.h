// The game's shipped levels as the figures play them: each begun from its room file and driven
// by its stored solution, one frame input per frame, from the level's first frame to the one in
// which the avatar reaches the level end.
#pragma once

#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/input.h"
#include "runtime/world.h"

namespace ritmo::bench {

struct LevelRun {
  std::unique_ptr<RoomLayout> shifted;  // the level moved off the pixel grid, when asked for
  std::optional<World> start;           // begun on the level, before its first frame
  std::vector<FrameInput> inputs;       // frame 1 first; the last one beats the level
  std::string error;                    // why the level cannot be played; empty when it can
};

// Read and checked with the solver's judge (that the stored solution beats the level) on first
// use, then kept for the rest of the run.
const LevelRun& level_run(std::string_view level);

// The same with every placement moved right by `shift` pixels (a room drawn with snapping off),
// which the stored solution must beat too.
const LevelRun& shifted_level_run(std::string_view level, double shift);

// Whether the run can be played; if not, the benchmark is skipped with the reason.
bool playable(benchmark::State& state, const LevelRun& run);

// The shipped rooms folder, read once; not for sharing between threads.
const RoomLibrary& shipped_rooms();

}  // namespace ritmo::bench
