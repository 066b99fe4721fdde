// Reads rooms from Tiled JSON maps (.tmj) into room layouts, checking everything first: a room
// with any fault is rejected whole, with one message that names the file, the object and the
// fault.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "runtime/room_layout.h"
#include "runtime/ruleset.h"

namespace ritmo {

inline constexpr std::size_t kMaxRoomObjects = 200000;
// Objects may stand outside their room, but no farther from the origin than the largest room
// is wide: the engine's contact grid spans all instances and must stay finite.
inline constexpr double kMaxRoomCoordinate = 2147483647;  // INT_MAX

struct RoomRead {
  std::optional<RoomLayout> room;  // set on success
  std::string error;               // "FILE: object 12: unknown kind 'FOO'" on failure
};

// `file` names the source in messages; `default_name` is the room's name when the map has no
// `room` property (the file name without its extension).
RoomRead parse_room(std::string_view text, const std::string& file, const std::string& default_name,
                    const Ruleset& rules);

// A room found by its name in a folder of rooms (the game's, or the page's copy of it): the file
// NAME.tmj holds room NAME. A `room` property that names another room is a fault: the room would
// be found under one name and known by the other in everything keyed by name.
RoomRead parse_room_named(std::string_view text, const std::string& file, const std::string& name,
                          const Ruleset& rules);

// Reads and parses one file.
RoomRead read_room_file(const std::string& path, const Ruleset& rules);

}  // namespace ritmo
