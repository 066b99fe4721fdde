// A frame's draw list as one flat row of numbers, which the page reads as a Float64Array:
//
//   look:   background r, g, b, background image (-1 for none), puff count, sprite count
//   puffs:  x, y, size (0 small, 1 medium, 2 large), r, g, b, age               (7 each)
//   sprites: image, frame, x, y, xscale, yscale, angle, mirrored (0 or 1), tint r, g, b,
//            alpha, instance                                                   (13 each)
#pragma once

#include <vector>

#include "runtime/draw_list.h"

namespace ritmo {

inline constexpr std::size_t kLookFields = 6, kPuffFields = 7, kSpriteFields = 13;

void flatten(const DrawList& list, std::vector<double>& out);

}  // namespace ritmo
