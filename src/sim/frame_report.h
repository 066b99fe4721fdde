// One frame of a running world as one line of JSON, the simulator's output:
// {"frame":N,"room":R,"reloj":V,"look":{...},"events":[...],"instances":[...]}
#pragma once

#include "runtime/ids.h"
#include "runtime/world.h"
#include "sim/json_lines.h"

namespace ritmo {

// Writes the frame that has just ended, listing the live instances of the `traced` kinds in id
// order. `line` is cleared first.
void write_frame_report(const World& world, const KindSet& traced, JsonLine& line);

}  // namespace ritmo
