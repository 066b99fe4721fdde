// The forms pulled up or down by a ground test each frame: the five ground forms and the ships.
#pragma once

#include "kinds/kinds.h"
#include "runtime/ruleset.h"
#include "runtime/world.h"

namespace ritmo {

void register_pulled_forms(Ruleset& rules);

// The vertical speed a pad gives a form.
double pad_speed(KindId form, Kind pad);

}  // namespace ritmo
