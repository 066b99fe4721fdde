// The dead avatar's count, its debris, and the objects that end a run by themselves.
#pragma once

#include "runtime/ruleset.h"

namespace ritmo {

// Frames from the deadly contact to the restart.
inline constexpr int kDeathFrames = 40;

void register_death(Ruleset& rules);

}  // namespace ritmo
