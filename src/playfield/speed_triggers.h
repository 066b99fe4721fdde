// The triggers that change how fast, and which way, the level scrolls.
#pragma once

#include <array>

#include "kinds/groups.h"
#include "kinds/kinds.h"
#include "kinds/roles.h"
#include "runtime/ruleset.h"

namespace ritmo {

struct SpeedTrigger {
  Kind kind;
  double direction = kLeftward;  // or kRightward
  double speed;
  bool also_reaims_wandering_colour = false;
};

// The six speeds go up in steps of 7; the reverse trigger sends the level rightward at 15.
inline constexpr std::array<SpeedTrigger, 7> kSpeedTriggers = {{
    {.kind = role::speed_15, .speed = 15},
    {.kind = Kind::EL_CAMBIO_X1, .speed = 22},
    {.kind = role::speed_29, .speed = 29},
    {.kind = role::speed_36, .speed = 36},
    {.kind = role::speed_43, .speed = 43},
    {.kind = role::speed_50, .speed = 50},
    {.kind = role::reverse_trigger,
     .direction = kRightward,
     .speed = 15,
     .also_reaims_wandering_colour = true},
}};

void register_speed_triggers(Ruleset& rules);

}  // namespace ritmo
