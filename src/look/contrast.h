// How far apart two colours read to the eye, by the relative luminance and the contrast ratio of
// the web's accessibility guidelines, and the outline that stands out from whatever lies behind.
#pragma once

#include "runtime/ids.h"

namespace ritmo {

// 0 for black to 1 for white, weighing the channels as the eye does, in linear light.
double relative_luminance(Color c);
// From 1 (the same) to 21 (black against white); either order.
double contrast_ratio(Color a, Color b);

inline constexpr Color kLightOutline{245, 245, 255};
inline constexpr Color kDarkOutline{16, 14, 30};

// The light outline on a dark backdrop, the dark one on a light backdrop: whichever reads better.
// Between them, no backdrop brings the ratio under 4.
Color outline_colour(Color backdrop);

}  // namespace ritmo
