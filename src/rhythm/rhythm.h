// The arrow-key section: receptors pressed by Left, Down and Right, the notes they consume, the
// bombs that punish a pressed receptor, and the objects that switch the section on and off.
#pragma once

#include <array>

#include "kinds/kinds.h"
#include "kinds/roles.h"
#include "runtime/input.h"
#include "runtime/ruleset.h"

namespace ritmo {

// A receptor is one instance whose kind is its direction and its state.
struct Receptor {
  Button key;
  Kind inactive, ready, pressed;
};
inline constexpr std::array<Receptor, 3> kReceptors = {{
    {Button::Left, role::left_inactive, role::left_ready, role::left_pressed},
    {Button::Down, role::down_inactive, role::down_ready, role::down_pressed},
    {Button::Right, role::right_inactive, role::right_ready, role::right_pressed},
}};

void register_rhythm(Ruleset& rules);

}  // namespace ritmo
