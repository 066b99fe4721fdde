// The level end, the level controller, the trail sweepers and the global keys they carry.
#pragma once

#include "runtime/ruleset.h"

namespace ritmo {

void register_level_end(Ruleset& rules);

}  // namespace ritmo
