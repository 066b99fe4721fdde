/*
 * Tells which rooms are levels and finds the first level rule that a room breaks. level_rule_fault
 * does not ask is_level_room itself, so the caller decides which rooms to hold to the rules. It
 * looks for the two required objects first and then pairs each start marker with a token by
 * comparing their contact shapes in room coordinates.
 */
#include "game/level_rooms.h"

#include "kinds/kinds.h"
#include "text/quoted_text.h"
#include "triggers/portals.h"

namespace ritmo {
namespace {

bool has_kind(const RoomLayout& room, Kind kind) {
  for (const Placement& p : room.placements)
    if (p.kind == id(kind)) return true;
  return false;
}

bool is_start_marker(KindId kind) {
  for (const StartMarker& m : kStartMarkers)
    if (id(m.marker) == kind) return true;
  return false;
}

Box shape_at(const Placement& p, const Ruleset& rules) {
  // Shapes are stored relative to the object's position: a 40 x 40 shape placed at (100, 200)
  // covers x 100 to 140 and y 200 to 240.
  return rules.kind(p.kind).shape.moved(p.x, p.y);
}

// The token reaches the marker if it shares some of the marker's rows and is not already past
// it on the left: it overlaps the marker now, or lies to its right and scrolls onto it.
bool reaches(const Box& token, const Box& marker) {
  // Touching edges do not count: for a marker with rows 400 to 440 and its left at 800, a token
  // with rows 360 to 400 misses, and so does one whose right edge is at 800.
  return token.top < marker.bottom && marker.top < token.bottom && token.right > marker.left;
}

bool has_token_for(const Placement& marker, const RoomLayout& room, const Ruleset& rules) {
  const Box target = shape_at(marker, rules);
  // Any one token will do, and the same token may serve several markers.
  for (const Placement& p : room.placements)
    if (p.kind == id(Kind::change_teleport) && reaches(shape_at(p, rules), target)) return true;
  return false;
}

}  // namespace

bool is_level_room(std::string_view room_name, bool marked_as_level) {
  if (marked_as_level) return true;
  for (std::string_view level : kLevelRooms)
    if (level == room_name) return true;
  return false;
}

std::string level_rule_fault(const RoomLayout& room, const Ruleset& rules) {
  const std::string level = "level room " + quoted_text(room.name);
  if (!has_kind(room, Kind::reinicio)) {
    return level +
           " has no reinicio (the level controller that notes, progress markers and guides must "
           "reach)";
  }
  if (!has_kind(room, Kind::NEXT_LEVEL_FINAL)) {
    return level + " has no NEXT_LEVEL_FINAL (the level end): it can never be finished";
  }
  for (const Placement& p : room.placements) {
    // Kinds that are no start marker pass at once, so the search through the room runs only for
    // markers.
    if (!is_start_marker(p.kind) || has_token_for(p, room, rules)) continue;
    return object_place(p) + ": start marker " + rules.kind(p.kind).name +
           " has no change_teleport that reaches it (a token must share its rows, on it or to "
           "its right)";
  }
  return {};
}

}  // namespace ritmo
