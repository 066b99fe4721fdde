// Drawing between two game steps: the display runs faster than the game, so each sprite is shown
// part of the way from where its instance stood in the previous step to where it stands now.
#pragma once

#include "runtime/draw_list.h"

namespace ritmo {

// The fastest scrolling moves 50 pixels a step; anything further is a jump, not motion.
inline constexpr double kLongestGlide = 120;

// `blend` 0 shows the previous step, 1 the current one. A sprite that has no partner in the
// previous step, or that jumped further than anything moves in one step (a respawn, a
// teleport), is shown where it is now.
void interpolate(const DrawList& previous, const DrawList& current, double blend, DrawList& out);

}  // namespace ritmo
