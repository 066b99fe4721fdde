/*
 * Converts between angles and screen-space vectors, negating the vertical part because y points
 * down.
 */
#include "runtime/direction.h"

#include <cmath>
#include <numbers>

namespace ritmo {

Heading heading(double direction_degrees) {
  double d = std::fmod(direction_degrees, 360.0);
  // fmod keeps the sign of its dividend: -90 stays -90 and becomes 270 here.
  if (d < 0) d += 360.0;
  if (d == 0) return {1, 0};
  if (d == 90) return {0, -1};
  if (d == 180) return {-1, 0};
  if (d == 270) return {0, 1};
  const double r = d * std::numbers::pi / 180.0;
  return {std::cos(r), -std::sin(r)};
}

double direction_of(double hspeed, double vspeed) {
  if (hspeed == 0 && vspeed == 0) return 0;
  if (vspeed == 0) return hspeed > 0 ? 0 : 180;
  if (hspeed == 0) return vspeed < 0 ? 90 : 270;
  double d = std::atan2(-vspeed, hspeed) * 180.0 / std::numbers::pi;
  // atan2 goes negative for downward motion: (1, 1) gives -45, returned as 315.
  if (d < 0) d += 360.0;
  return d;
}

}  // namespace ritmo
