// A level started part-way, to practise from a chosen point: the world is brought there by a run
// that is known to get that far, and handed to the player.
#pragma once

#include <cstdint>
#include <string>

#include "session/play_session.h"

namespace ritmo {

// Brings `session`, just begun on a level, to the end of step `frame` (from 1) by playing
// `script`, then lets go of the script and of every button it holds, and turns practice on
// with a checkpoint there: a death goes back to that point. "" when it is done, else the one
// reason why not: the run died or won before the frame, or the world met a fault.
std::string bring_to_frame(PlaySession& session, InputScript script, std::uint64_t frame);

}  // namespace ritmo
