// The menus and the music: the buttons that lead between rooms and the kinds that start a
// level's track.
#pragma once

#include "runtime/ruleset.h"

namespace ritmo {

void register_menus(Ruleset& rules);

}  // namespace ritmo
