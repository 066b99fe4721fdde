// Plays a key script on a level and tells whether it beats it: the check that stored scripts
// and the solver's own answers are held to.
#pragma once

#include <cstdint>

#include "runtime/world.h"
#include "solver/key_script.h"
#include "solver/level_watch.h"

namespace ritmo {

struct ReplayResult {
  Verdict verdict = Verdict::Running;  // never Running: the replay goes on until it is decided
  std::uint64_t frame = 0;             // the frame that decided it
  std::uint64_t frames_simulated = 0;
};

// Steps `world` from where it stands (usually just begun on the level) with the script's keys,
// taking the events up to its current frame as already applied, until the level is beaten or
// the run fails.
ReplayResult replay(World world, const KeyScript& script,
                    std::uint64_t frame_limit = kDefaultFrameLimit);

// True when the script beats the level with no death and no other restart or room change.
bool replay_beats(World world, const KeyScript& script,
                  std::uint64_t frame_limit = kDefaultFrameLimit);

}  // namespace ritmo
