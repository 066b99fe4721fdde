// The kinds that nothing in the rules reads: what their instances hold never changes what any
// other instance does, so two runs that differ only there go on alike and end alike.
#pragma once

#include "runtime/ids.h"

namespace ritmo {

// The trails the forms leave: kinds without handlers that nothing stands on, and that only the
// sweepers' contacts name, which destroy the particle and touch nothing else. A run that moves a
// jump leaves its trail at other heights for good; comparing runs apart from these lets them
// meet again once the avatar is back on the same path.
const KindSet& unread_kinds();

}  // namespace ritmo
