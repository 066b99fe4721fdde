// The arrow-key section: receptors pressed by Left, Down and Right, the notes they consume, the
// bombs that punish a pressed receptor, and the objects that switch the section on and off.
#pragma once

#include <array>

#include "kinds/kinds.h"
#include "runtime/input.h"
#include "runtime/ruleset.h"

namespace ritmo {

// A receptor is one instance whose kind is its direction and its state.
struct Receptor {
  Button key;
  Kind inactive, ready, pressed;
};
inline constexpr std::array<Receptor, 3> kReceptors = {{
    {Button::Left, Kind::object156, Kind::object162, Kind::object165},
    {Button::Down, Kind::object157, Kind::object164, Kind::object166},
    {Button::Right, Kind::object158, Kind::object163, Kind::object167},
}};

void register_rhythm(Ruleset& rules);

}  // namespace ritmo
