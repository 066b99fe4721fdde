// Triggers that change the look of a level: background images, random fill colours and themes,
// and the floor strip's own drawing.
#pragma once

#include "runtime/ruleset.h"

namespace ritmo {

void register_backgrounds(Ruleset& rules);

}  // namespace ritmo
