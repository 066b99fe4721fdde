// A solution moved to the middle of its windows: the search finds the last frame that works for
// each press, which a player must hit exactly; the middle leaves the most to spare on both sides.
#pragma once

#include <cstdint>

#include "runtime/world.h"
#include "solver/key_script.h"
#include "solver/level_watch.h"

namespace ritmo {

struct CentredScript {
  KeyScript script;
  std::uint64_t beaten_frame = 0;
  std::uint64_t frames_simulated = 0;
};

// One pass over the pieces in order: each is measured on the script as it stands, every earlier
// piece already moved, and moved by half the difference of its sides towards its middle. A move
// that the replay does not confirm is left out. `script` must beat the level in `beaten_frame`.
CentredScript centred_script(const World& start, const KeyScript& script,
                             std::uint64_t beaten_frame,
                             std::uint64_t frame_limit = kDefaultFrameLimit);

}  // namespace ritmo
