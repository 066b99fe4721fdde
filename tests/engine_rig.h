// A tiny ruleset and room builder for engine tests: kinds are declared in the test, handlers are
// plain functions that write to a shared log.
#pragma once

#include <string>
#include <vector>

#include "runtime/world.h"

namespace ritmo::testing {

// What handlers saw, in order.
inline std::vector<std::string>& log() {
  static std::vector<std::string> entries;
  return entries;
}

struct Rig {
  Ruleset rules;
  RoomSet rooms;

  Rig() { log().clear(); }

  KindId kind(const std::string& name, Box shape = {0, 0, 10, 10}, bool solid = false) {
    KindDef def;
    def.name = name;
    def.shape = shape;
    def.solid = solid;
    def.image = rules.add_image({name, 10, 10, 1});
    return rules.add_kind(std::move(def));
  }

  const RoomLayout& room(const std::string& name, std::vector<Placement> placements) {
    RoomLayout layout;
    layout.name = name;
    layout.placements = std::move(placements);
    return rooms.add(std::move(layout));
  }

  World start(const RoomLayout& layout) {
    World world(rules, &rooms, 1);
    world.begin(layout);
    return world;
  }
};

inline FrameInput no_input() {
  return {};
}

inline FrameInput holding(Button b, Edge extra_edge = Edge::Held) {
  FrameInput in;
  auto& s = in.buttons[static_cast<std::size_t>(b)];
  s.held = true;
  if (extra_edge == Edge::Pressed) s.pressed = true;
  return in;
}

}  // namespace ritmo::testing
