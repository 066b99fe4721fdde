// The forms that set their motion without a ground test: the flying cloud and the three arrows.
#pragma once

#include "runtime/ruleset.h"

namespace ritmo {

void register_cloud(Ruleset& rules);
void register_arrows(Ruleset& rules);

}  // namespace ritmo
