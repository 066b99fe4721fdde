// Directions are degrees counterclockwise with y pointing down: 0 right, 90 up, 180 left, 270 down.
#pragma once

namespace ritmo {

// Unit vector of a direction. Multiples of 90 degrees are exact, so that a level scrolling
// straight left never drifts vertically by rounding.
struct Heading {
  double dx, dy;  // dy is in screen space: negative is up
};
Heading heading(double direction_degrees);

// Direction of a velocity, in [0, 360). A zero velocity has no direction; callers keep the last
// one.
double direction_of(double hspeed, double vspeed);

}  // namespace ritmo
