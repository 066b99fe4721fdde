// What the session reads of a level run from the world: whether the avatar lives, and how far
// the level end still is from it.
#pragma once

#include "runtime/world.h"

namespace ritmo {

struct RunLook {
  bool alive = false;  // an avatar of some form, and no dead one
  bool dead = false;
  bool has_level_end = false;
  double level_end_x = 0;
  // The frames the level end needs to reach the avatar at the speed it scrolls now; 0 when it
  // stands still, has passed, or either is missing.
  double frames_to_go = 0;
};

RunLook look_at_run(const World& world);

// The share of a run that ended after `survived` frames with `frames_to_go` left, in percent.
double run_percent(double survived, double frames_to_go);

}  // namespace ritmo
