// The game as a front end plays it, the desktop's window or the browser's page: one world
// stepped at the game's fixed rate, the player's input collected between steps, and the last two
// drawn steps' draw lists to show the moments between them. An input script, when given, is
// applied before each step exactly as the simulator applies it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "look/step_clock.h"
#include "runtime/world.h"
#include "sim/input_script.h"

namespace ritmo {

// After a stall (a window dragged, a tab in the background) the game runs at most this many
// steps at once and lets the rest of the lost time go.
inline constexpr int kMaxCatchUp = 5;

class PlaySession {
 public:
  // A new game that starts in `first`, with one step due at once. `rooms` must outlive it.
  PlaySession(const Ruleset& rules, const RoomLibrary& rooms, std::uint64_t seed,
              const RoomLayout& first);

  InputCollector& input() { return input_; }
  const InputCollector& input() const { return input_; }
  // Plays `script` from the next step on; its frames count the session's steps, from 1.
  void play_script(InputScript script);

  // Adds elapsed wall-clock time; returns how many steps are due now.
  int advance(double seconds) { return clock_.advance(seconds); }
  // How far the present moment lies past the last step, from 0 to 1.
  double blend() const { return clock_.blend(); }

  // Runs one step, drawn unless `draw` is false (nothing in the rules depends on it). A step
  // that is not drawn leaves the scene to show as it was.
  void step(bool draw = true);
  // The steps run, the one that found a fault included.
  std::uint64_t steps() const { return steps_; }
  const World& world() const { return world_; }

  // The scene `blend` of the way from the previous drawn step to the last one.
  void shown(double blend, DrawList& out) const;

 private:
  void keep_drawing();

  World world_;
  InputCollector input_;
  StepClock clock_;
  InputScript script_;
  std::size_t next_event_ = 0;
  std::uint64_t steps_ = 0;
  DrawList previous_, current_;
};

}  // namespace ritmo
