// Obstacles that puff smoke and carry a spinning companion, echoes, left-behind companions and
// sparks.
#pragma once

#include "runtime/ruleset.h"

namespace ritmo {

void register_decorations(Ruleset& rules);

}  // namespace ritmo
