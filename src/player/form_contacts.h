// The forms' own contact handlers: ground, walls, deadly kinds, pads and the exit.
#pragma once

#include "runtime/ruleset.h"

namespace ritmo {

void register_form_contacts(Ruleset& rules);

}  // namespace ritmo
