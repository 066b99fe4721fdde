// The contrast outline: a thin ring around the avatar, the pads and the hazards, in the colour
// that stands out from the fill of the moment. The fill changes while a level plays, so the ring
// is a picture of its own, white, that the scene tints as it draws it just behind its image.
#pragma once

#include "kinds/kinds.h"
#include "look/canvas.h"

namespace ritmo {

// The ring's width in the image's pixels; its picture is this much larger on every side.
inline constexpr int kOutlineMargin = 2;

// The avatar in every form and pose, and what throws it or ends its run.
bool has_contrast_outline(Image image);

// The rings of the `frames` frames of `strip` (each `frame_width` wide), side by side in the same
// order, each frame's ring on its own frame enlarged by the margin.
Canvas outline_strip(const Canvas& strip, int frame_width, int frames);

}  // namespace ritmo
