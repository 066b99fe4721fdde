// The key of a search node. The level scrolls the same way on every branch, so two branches in
// the same frame are in the same place when the avatar (kind, position, velocity, gravity), the
// keys held and the receptors agree. A few more facts guard against what the avatar can change
// in the level: how many instances are left (portals and tokens it used up), and where the
// level end is and how fast it moves (speed triggers it touched). Cosmetic state (images,
// trails, colours) is left out, so that branches that differ only in looks meet.
#pragma once

#include <cstdint>

#include "runtime/world.h"
#include "solver/key_script.h"
#include "solver/level_watch.h"

namespace ritmo {

std::uint64_t node_key(const World& w, const WorldScan& scan, HeldKeys keys);

}  // namespace ritmo
