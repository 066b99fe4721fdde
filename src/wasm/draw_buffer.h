// A frame as flat rows of numbers, which the page reads as a Float64Array.
//
// The draw list, as the world hands it over:
//   look:   background r, g, b, background image (-1 for none), puff count, sprite count
//   puffs:  x, y, size (0 small, 1 medium, 2 large), r, g, b, age               (7 each)
//   sprites: image, frame, x, y, xscale, yscale, angle, mirrored (0 or 1), tint r, g, b,
//            alpha, instance                                                   (13 each)
//
// The scene as the page draws it (see front/scene_layout.h), back to front:
//   head:   fill r, g, b, blit count
//   blits:  picture (0 image, 1 background, 2 puff, 3 highlight, 4 outline), index, source x,
//           y, width, height (a zero width for all of the picture), x, y, width, height,
//           clockwise turn in degrees, flip x, flip y (0 or 1), r, g, b, alpha (0 to 255),
//           additive (0 or 1)
//                                                                              (18 each)
#pragma once

#include <vector>

#include "look/scene_layout.h"
#include "runtime/draw_list.h"

namespace ritmo {

inline constexpr std::size_t kLookFields = 6, kPuffFields = 7, kSpriteFields = 13;
inline constexpr std::size_t kSceneHeadFields = 4, kBlitFields = 18;

void flatten(const DrawList& list, std::vector<double>& out);
void flatten(const SceneLayout& scene, std::vector<double>& out);

}  // namespace ritmo
