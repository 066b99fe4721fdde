// `ritmo play --at T`: the point of a level where the game begins, in practice, for a level
// author trying the part just changed.
#pragma once

#include <optional>
#include <string>

#include "desktop/desktop.h"

namespace ritmo {

// The frame that `at` names: seconds since the level's start ("12.5"), or the start of a bar of
// its track ("bar:9", bars from 1, four beats each, at the track's `tempo` in beats a minute).
// None, with *error set, for anything else or a bar of a level without a track.
std::optional<std::uint64_t> start_frame(const std::string& at, std::optional<double> tempo,
                                         std::string* error);

// Sets options->start for `at` in options' first room (room_file, or else start_room): the
// frame, and the run that gets there: options->input_file when given (then played only to the
// frame), else the level's stored solution, else one the solver finds. "" when done, else the
// one line that says why not.
std::string plan_start(const std::string& at, DesktopOptions* options);

}  // namespace ritmo
