// What a level room needs beyond being a readable room: the level controller that notes,
// progress markers and guides must reach and that resets the death count, a level end, and for
// every start marker a spawn token that the scrolling brings to it.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "runtime/room_layout.h"
#include "runtime/ruleset.h"

namespace ritmo {

// The game's levels, each reached from its own menu button.
inline constexpr std::array<std::string_view, 11> kLevelRooms = {"FADE",
                                                                 "LVL_05_ROOM",
                                                                 "LVL_07_ROOM",
                                                                 "LVL_09_ROOM",
                                                                 "LVL_07_ELECTROMAN_ADVENTURES",
                                                                 "LVL_06_DROP_THE_BASE",
                                                                 "LIFE",
                                                                 "ESPECTRE",
                                                                 "LIFT",
                                                                 "PENTAKILL",
                                                                 "MEGALOVANIA"};

// True for the game's levels, and for any room whose map marks it as one (RoomLayout's
// marked_as_level: a new level in the making, or a test room).
bool is_level_room(std::string_view room_name, bool marked_as_level);

// The first rule of a level that the room breaks, as one line (the file name not included), or
// an empty string when it keeps them all. The rules, in the order they are checked:
//   a reinicio, a NEXT_LEVEL_FINAL, and for each start marker in placement order a
//   change_teleport whose contact shape overlaps the marker's rows and does not lie wholly left
//   of it: tokens scroll leftward, so one overlapping the marker or to its right reaches it.
std::string level_rule_fault(const RoomLayout& room, const Ruleset& rules);

}  // namespace ritmo
