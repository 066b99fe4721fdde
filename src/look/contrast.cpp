/*
 * Linearises the channels of a colour, weighs them into a luminance and compares two luminances as
 * a ratio, which then decides the outline.
 */
#include "look/contrast.h"

#include <algorithm>
#include <cmath>

namespace ritmo {
namespace {

double linear(std::uint8_t channel) {
  const double v = channel / 255.0;
  return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

}  // namespace

double relative_luminance(Color c) {
  return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

double contrast_ratio(Color a, Color b) {
  const double la = relative_luminance(a), lb = relative_luminance(b);
  // The 0.05 keeps the divisor above zero even for black.
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

Color outline_colour(Color backdrop) {
  // A tie goes to the light outline.
  return contrast_ratio(kLightOutline, backdrop) >= contrast_ratio(kDarkOutline, backdrop)
             ? kLightOutline
             : kDarkOutline;
}

}  // namespace ritmo
