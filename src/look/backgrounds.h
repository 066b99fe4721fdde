// The four background images a room can show over its fill colour. They are translucent, so
// the fill colour (which triggers may change at any moment) tints them.
#pragma once

#include "look/canvas.h"

namespace ritmo {

inline constexpr int kBackgroundCount = 4;
inline constexpr int kViewWidth = 1280, kViewHeight = 720;

Canvas draw_background(int index);

// The first three repeat seamlessly from left to right and drift slowly behind the level; the
// fourth is drawn around the middle of the view and stands still.
bool background_drifts(int index);

}  // namespace ritmo
