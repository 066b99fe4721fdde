/*
 * Steps its own copy of a world under a script's keys and judges it after each frame until a
 * verdict falls.
 */
#include "solver/replay.h"

#include <utility>

namespace ritmo {

ReplayResult replay(World world, const KeyScript& script, std::uint64_t frame_limit) {
  ScriptCursor cursor(script, world.frame(), keys_down_after(script, world.frame()));
  ReplayResult result;
  while (result.verdict == Verdict::Running) {
    // The cursor is asked for the frame about to be played, one past the world's current one.
    world.step(cursor.next(world.frame() + 1), /*draw=*/false);
    ++result.frames_simulated;
    result.verdict = judge_frame(world, scan_world(world), frame_limit);
  }
  result.frame = world.frame();
  return result;
}

bool replay_beats(World world, const KeyScript& script, std::uint64_t frame_limit) {
  return replay(std::move(world), script, frame_limit).verdict == Verdict::Beaten;
}

}  // namespace ritmo
