// Base scrolling: every scrolling kind moves leftward at the base speed from its creation.
#pragma once

#include "runtime/ruleset.h"
#include "runtime/world.h"

namespace ritmo {

// The first action of every scrolling kind's creation handler.
void scroll_with_level(World& w, InstanceId self);

// Gives the scrolling set its creation handler and makes the ground and walls solid. Kinds with
// creation handlers of their own register them later and begin them with scroll_with_level.
void register_base_scrolling(Ruleset& rules);

}  // namespace ritmo
