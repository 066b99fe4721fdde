// `ritmo play --at T`: the point of a level where the game begins, in practice, for a level
// author trying the part just changed.
#pragma once

#include <optional>
#include <string>

#include "desktop/desktop.h"

namespace ritmo {

// Sets options->start for `at` in options' first room (room_file, or else start_room): the
// frame, and the run that gets there: options->input_file when given (then played only to the
// frame), else the level's stored solution, else one the solver finds. "" when done, else the
// one line that says why not.
std::string plan_start(const std::string& at, DesktopOptions* options);

}  // namespace ritmo
