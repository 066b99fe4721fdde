// Registers the avatar's forms and the death sequence.
#pragma once

#include "runtime/ruleset.h"

namespace ritmo {

void register_player(Ruleset& rules);

}  // namespace ritmo
