#include "level_rig.h"

#include <cassert>

#include "kinds/art.h"

namespace ritmo::testing {

Level& Level::floor(double top, double x0, double x1, Kind kind) {
  const double width = kind_art(kind).image.width;
  for (double x = x0; x < x1; x += width) put(kind, x, top);
  return *this;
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
  in.buttons[static_cast<std::size_t>(Button::Up)] = {held, held && !was_held, !held && was_held};
  return in;
}

void Level::step(bool up_held) {
  world_->step(up(up_held, up_was_held_));
  up_was_held_ = up_held;
}

void Level::step(const FrameInput& input) {
  world_->step(input);
}

}  // namespace ritmo::testing
