// The triggers that change how fast, and which way, the level scrolls.
#pragma once

#include <array>

#include "kinds/groups.h"
#include "kinds/kinds.h"
#include "runtime/ruleset.h"

namespace ritmo {

struct SpeedTrigger {
  Kind kind;
  double direction = kLeftward;  // or kRightward
  double speed;
  bool also_reaims_object182 = false;
};

// The six speeds go up in steps of 7; the reverse trigger sends the level rightward at 15.
inline constexpr std::array<SpeedTrigger, 7> kSpeedTriggers = {{
    {.kind = Kind::object177, .speed = 15},
    {.kind = Kind::EL_CAMBIO_X1, .speed = 22},
    {.kind = Kind::object172, .speed = 29},
    {.kind = Kind::object173, .speed = 36},
    {.kind = Kind::object174, .speed = 43},
    {.kind = Kind::object175, .speed = 50},
    {.kind = Kind::object178, .direction = kRightward, .speed = 15, .also_reaims_object182 = true},
}};

void register_speed_triggers(Ruleset& rules);

}  // namespace ritmo
