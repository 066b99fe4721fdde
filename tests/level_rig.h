// Builds small rooms of the game's own kinds and runs them: a floor here, a marker there, the
// avatar in some form, and input by frame.
#pragma once

#include <string>
#include <vector>

#include "kinds/game_rules.h"
#include "kinds/kinds.h"
#include "runtime/world.h"

namespace ritmo::testing {

class Level {
 public:
  explicit Level(std::string name = "TEST") { layout_.name = std::move(name); }

  // Places one instance; returns its id in the running world (ids follow placement order when
  // no creation handler makes instances of its own).
  Level& put(Kind kind, double x, double y) {
    layout_.placements.push_back({id(kind), x, y, 0});
    return *this;
  }
  // A row of floor strips whose top edge is at `top`, from x0 to x1.
  Level& floor(double top, double x0 = -400, double x1 = 2000, Kind kind = Kind::O_PISO_01);

  // Starts the room and runs its first frame with `input`.
  World& start(const FrameInput& input = {});
  // Other rooms that handlers may go to.
  Level& also(RoomLayout room);

  World& world() { return *world_; }
  const RoomLayout& layout() const { return layout_; }

  // The first live instance of a kind, or nullptr.
  const Instance* find(Kind kind) const;
  const Instance& the(Kind kind) const;

  // Steps one frame with the control (Up) held or not.
  void step(bool up_held = false);
  void step(const FrameInput& input);

 private:
  RoomLayout layout_;
  RoomSet rooms_;
  std::unique_ptr<World> world_;
  bool up_was_held_ = false;
};

FrameInput up(bool held, bool was_held);

}  // namespace ritmo::testing
