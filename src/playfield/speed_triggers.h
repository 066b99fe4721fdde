// The triggers that change how fast, and which way, the level scrolls.
#pragma once

#include <array>

#include "kinds/groups.h"
#include "kinds/kinds.h"
#include "runtime/ruleset.h"

namespace ritmo {

struct SpeedTrigger {
  Kind kind;
  double direction;  // kLeftward or kRightward
  double speed;
  bool also_reaims_object182;
};

// The six speeds go up in steps of 7; the reverse trigger sends the level rightward at 15.
inline constexpr std::array<SpeedTrigger, 7> kSpeedTriggers = {{
    {Kind::object177, kLeftward, 15, false},
    {Kind::EL_CAMBIO_X1, kLeftward, 22, false},
    {Kind::object172, kLeftward, 29, false},
    {Kind::object173, kLeftward, 36, false},
    {Kind::object174, kLeftward, 43, false},
    {Kind::object175, kLeftward, 50, false},
    {Kind::object178, kRightward, 15, true},
}};

void register_speed_triggers(Ruleset& rules);

}  // namespace ritmo
