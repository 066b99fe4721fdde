// The game as the page runs it: one world, the player's input collected between steps, the
// fixed-rate step clock, and the last two steps' draw lists to draw between them. A stored input
// script is applied before each step exactly as the simulator applies it.
#pragma once

#include <cstdint>

#include "look/step_clock.h"
#include "runtime/world.h"
#include "sim/input_script.h"

namespace ritmo {

class WebSession {
 public:
  WebSession(const Ruleset& rules, const RoomLibrary& rooms, std::uint64_t seed);

  void begin(const RoomLayout& first) { world_.begin(first); }
  void play_script(InputScript script);
  InputCollector& input() { return input_; }

  // Adds elapsed wall-clock time; returns how many steps are due now.
  int advance(double seconds) { return clock_.advance(seconds); }
  double blend() const { return clock_.blend(); }

  // Runs one step (drawn unless `draw` is false: nothing in the rules depends on it).
  void step(bool draw);
  std::uint64_t steps() const { return steps_; }
  const World& world() const { return world_; }

  // The scene `blend` of the way from the previous step to the last one.
  void shown(double blend, DrawList& out) const;

 private:
  World world_;
  InputCollector input_;
  StepClock clock_;
  InputScript script_;
  std::size_t next_event_ = 0;
  std::uint64_t steps_ = 0;
  DrawList previous_, current_;
};

}  // namespace ritmo
