/*
 * Banks elapsed time and pays it out in whole steps, capped per call.
 */
#include "look/step_clock.h"

#include <algorithm>

namespace ritmo {

int StepClock::advance(double seconds) {
  banked_ += std::max(0.0, seconds);
  int due = 0;
  while (banked_ >= step_ && due < max_) banked_ -= step_, ++due;
  // Backlog left by the cap shrinks to just under one step, so blend() stays below 1 after the
  // call.
  if (banked_ >= step_) banked_ = std::min(banked_, step_ * 0.999);
  return due;
}

}  // namespace ritmo
