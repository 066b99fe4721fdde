/*
 * Converts hue, saturation and value to RGB bytes, and RGB bytes to lowercase hex text.
 */
#include "runtime/color.h"

#include <algorithm>
#include <cmath>

namespace ritmo {

Color color_from_hsv(int hue, int saturation, int value) {
  const double h = std::clamp(hue, 0, 255) * 360.0 / 255.0;
  const double s = std::clamp(saturation, 0, 255) / 255.0;
  const double v = std::clamp(value, 0, 255) / 255.0;
  const double c = v * s;
  // Hue 255 gives 360 degrees, so 6.0 before the fmod, which wraps it to sector 0 and the same red
  // as hue 0.
  const double hp = std::fmod(h / 60.0, 6.0);
  const double x = c * (1 - std::fabs(std::fmod(hp, 2.0) - 1));
  double r = 0, g = 0, b = 0;
  switch (static_cast<int>(hp)) {
    case 0:
      r = c, g = x;
      break;
    case 1:
      r = x, g = c;
      break;
    case 2:
      g = c, b = x;
      break;
    case 3:
      g = x, b = c;
      break;
    case 4:
      r = x, b = c;
      break;
    default:
      r = c, b = x;
      break;
  }
  // Adding m raises the largest channel to v and the smallest to v - c; with saturation 0, c is 0
  // and all three equal v, a grey.
  const double m = v - c;
  auto channel = [m](double k) { return static_cast<std::uint8_t>(std::lround((k + m) * 255.0)); };
  return {channel(r), channel(g), channel(b)};
}

std::string to_hex(Color c) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string s = "#";
  for (std::uint8_t v : {c.r, c.g, c.b}) {
    s += digits[v >> 4];
    s += digits[v & 15];
  }
  return s;
}

}  // namespace ritmo
