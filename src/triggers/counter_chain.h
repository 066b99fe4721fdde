// The counter chain: pieces that the avatar sends up, a counter that they advance stage by
// stage, and the finale that clears the chain and the level end.
#pragma once

#include "runtime/ruleset.h"

namespace ritmo {

void register_counter_chain(Ruleset& rules);

}  // namespace ritmo
