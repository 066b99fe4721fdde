/*
 * Gathers placements into one layout, then turns it into a running World that tests step and look
 * into. start() adds the layout to the room set and runs the first frame itself, so the steps that
 * follow begin at the second. Stepping and lookups go through the World that start() makes, so
 * start() must come before them.
 */
#include "level_rig.h"

#include <cassert>

#include "kinds/art.h"

namespace ritmo::testing {

Level& Level::floor(double top, double x0, double x1, Kind kind) {
  const double width = kind_art(kind).image.width;
  // Each strip starts left of x1 but may end past it: strips 100 wide from 0 to 250 go at 0, 100
  // and 200, and reach 300.
  for (double x = x0; x < x1; x += width) put(kind, x, top);
  return *this;
}

Level& Level::ceiling(double bottom, double x0, double x1, Kind kind) {
  return floor(bottom - kind_art(kind).image.height, x0, x1, kind);
}

Level& Level::also(RoomLayout room) {
  rooms_.add(std::move(room));
  return *this;
}

World& Level::start(const FrameInput& input) {
  const RoomLayout& room = rooms_.add(layout_);
  world_ = std::make_unique<World>(game_rules(), &rooms_, 1);
  world_->begin(room);
  world_->step(input);
  return *world_;
}

const Instance* Level::find(Kind kind) const {
  for (const Instance& in : world_->instances())
    if (in.alive && in.kind == id(kind)) return &in;
  return nullptr;
}

const Instance& Level::the(Kind kind) const {
  const Instance* in = find(kind);
  assert(in && "the level holds an instance of that kind");
  return *in;
}

FrameInput up(bool held, bool was_held) {
  FrameInput in;
  // The order is held, pressed, released: (true, false) gives {true, true, false}, and (true,
  // true) a plain hold.
  in.buttons[static_cast<std::size_t>(Button::Up)] = {held, held && !was_held, !held && was_held};
  return in;
}

std::size_t events_of(const World& w, EventType type) {
  std::size_t n = 0;
  for (const Event& e : w.events()) n += e.type == type;
  return n;
}

void Level::step(bool up_held) {
  world_->step(up(up_held, up_was_held_));
  // Kept so that the next call can tell a press from a hold.
  up_was_held_ = up_held;
}

void Level::step(const FrameInput& input) {
  world_->step(input);
}

FrameInput with_mouse(FrameInput in, bool held, bool was_held) {
  in.buttons[static_cast<std::size_t>(Button::Mouse)] = {held, held && !was_held,
                                                         !held && was_held};
  return in;
}

std::vector<double> vertical_moves(Level& level, InstanceId who, const std::vector<bool>& held) {
  std::vector<double> moves;
  for (bool h : held) {
    const double before = level.world().at(who).y();
    level.step(h);
    moves.push_back(level.world().at(who).y() - before);
  }
  return moves;
}

}  // namespace ritmo::testing
