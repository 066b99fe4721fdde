// A solution moved to the middle of its windows: the search finds the last frame that works for
// each press, which a player must hit exactly; the middle leaves the most to spare on both sides.
#pragma once

#include <cstdint>
#include <memory>

#include "runtime/world.h"
#include "solver/key_script.h"
#include "solver/level_watch.h"
#include "solver/script_probe.h"

namespace ritmo {

struct CentredScript {
  KeyScript script;
  std::uint64_t beaten_frame = 0;
  std::uint64_t frames_simulated = 0;
  std::shared_ptr<const ScriptProbe> probe;  // the script's own run, to measure it further
};

// One pass over the pieces in order: each is measured on the script as it stands, every earlier
// piece already moved, and moved by half the difference of its sides towards its middle. A move
// that its run does not confirm is left out. `script` must beat the level in `beaten_frame`.
// `threads` as in SolveOptions; a piece's two sides are measured at once.
CentredScript centred_script(const World& start, const KeyScript& script,
                             std::uint64_t beaten_frame, unsigned threads = 1,
                             std::uint64_t frame_limit = kDefaultFrameLimit);

}  // namespace ritmo
