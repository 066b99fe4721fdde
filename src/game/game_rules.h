// The whole game as one ruleset: every kind of the catalogue with its art and its handlers.
#pragma once

#include "kinds/kinds.h"
#include "runtime/ruleset.h"

namespace ritmo {

// Built once, on first use, and never changed afterwards.
const Ruleset& game_rules();

// The game steps at a fixed rate; the simulation never reads the clock.
inline constexpr int kFramesPerSecond = 30;

// How many frames one play of a track lasts, rounded up, so that a once-played track ends on
// time without a sound device too. The scores in assets/music decide; a test keeps the two equal.
int track_frames(Sound track);

}  // namespace ritmo
