// What the level report reads from a script's own run, frame by frame, in one pass: the fill
// colour, how fast the scenery scrolls, where the avatar stands, and when each deadly thing
// first comes into view.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "runtime/world.h"
#include "solver/key_script.h"

namespace ritmo {

// What can end a run by touching the avatar, or by reaching the level controller: the hazards,
// the low spike, the air hazard, and the rhythm section's notes and bombs.
const KindSet& deadly_kinds();

// The part of the room that the player sees.
struct ViewSize {
  double width = 1280, height = 720;
};

struct RunTrace {
  // By frame, from the start world (0) to the run's end frame.
  std::vector<Color> fill;
  std::vector<double> scroll_speed;  // how far the level end moved in the frame, either way
  std::vector<double> avatar_x;      // the avatar's left edge, the last one seen when it is gone
  // The frame in which each deadly instance's box first overlapped the view.
  std::unordered_map<InstanceId, std::uint64_t> first_in_view;
};

// Plays `script` from `start` up to `end_frame`.
RunTrace trace_run(const World& start, const KeyScript& script, std::uint64_t end_frame,
                   ViewSize view);

}  // namespace ritmo
