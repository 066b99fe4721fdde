// Progress markers, which update the progress display when they reach the level controller, and
// the guides that react to the avatar and fly off up and to the left there.
#pragma once

#include "runtime/ruleset.h"

namespace ritmo {

void register_progress(Ruleset& rules);

}  // namespace ritmo
