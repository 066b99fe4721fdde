// Colour helpers of the drawing facilities.
#pragma once

#include <string>

#include "runtime/ids.h"

namespace ritmo {

// Hue, saturation and value on 0..255 scales; hue 0 and 255 are both red.
Color color_from_hsv(int hue, int saturation, int value);

// "#rrggbb", the form the simulator prints and room files use.
std::string to_hex(Color c);

}  // namespace ritmo
