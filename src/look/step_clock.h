// The fixed-step game loop's clock: wall-clock time in, whole game steps out, and the fraction of
// a step left over for drawing between the last two steps.
#pragma once

namespace ritmo {

class StepClock {
 public:
  // After a stall (a window drag, a slow machine) the game catches up by at most
  // `max_catch_up` steps and lets the rest of the lost time go.
  StepClock(double step_seconds, int max_catch_up) : step_(step_seconds), max_(max_catch_up) {}

  // Adds elapsed time and returns how many steps are due now.
  int advance(double seconds);
  // Makes one step due at once.
  void prime() { banked_ = step_; }
  // How far the present moment lies past the last step, from 0 to 1.
  double blend() const { return banked_ / step_; }

 private:
  double step_;
  int max_;
  double banked_ = 0;
};

}  // namespace ritmo
