// The four background images a room can show over its fill colour. They are translucent, so
// the fill colour (which triggers may change at any moment) tints them.
#pragma once

#include "look/canvas.h"
#include "runtime/ids.h"

namespace ritmo {

inline constexpr int kBackgroundCount = 4;
inline constexpr int kViewWidth = 1280, kViewHeight = 720;

Canvas draw_background(int index);

// The first three repeat seamlessly from left to right and drift slowly behind the level; the
// fourth is drawn around the middle of the view and stands still.
bool background_drifts(int index);

// What a background does on average to the fill it lies over: the colour it lays over the fill
// and how much of the fill that hides, measured from the pictures draw_background paints.
struct Veil {
  Rgba colour;
  float cover;
};
Veil background_veil(int index);

// The fill as the eye sees it through the background (none for an index out of range): what
// the sprites stand out from.
Color seen_fill(Color fill, int background_image);

}  // namespace ritmo
