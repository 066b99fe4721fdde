// What the indexes of a world read of it, handed in with each call rather than kept, so that an
// index never reads the world it was copied from. Riders are brought up to date as they are read,
// so the instances are not const.
#pragma once

#include <cstdint>
#include <vector>

#include "runtime/instance.h"
#include "runtime/ruleset.h"
#include "runtime/scroll_riders.h"

namespace ritmo {

struct WorldParts {
  std::vector<Instance>& instances;
  const std::vector<std::uint32_t>& slot_of;  // by id; kNoSlot when gone
  const ScrollRiders& riders;
  const Ruleset& rules;
  // The instance of `id` when it exists and is not destroyed, else null.
  Instance* live(InstanceId id) const {
    if (id >= slot_of.size() || slot_of[id] == kNoSlot) return nullptr;
    Instance& in = instances[slot_of[id]];
    return in.alive ? &in : nullptr;
  }
};

}  // namespace ritmo
