// The whole game as one ruleset: every kind of the catalogue with its art and its handlers.
#pragma once

#include "runtime/ruleset.h"

namespace ritmo {

// Built once, on first use, and never changed afterwards.
const Ruleset& game_rules();

// The game steps at a fixed rate; the simulation never reads the clock.
inline constexpr int kFramesPerSecond = 30;

}  // namespace ritmo
