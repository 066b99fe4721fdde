// The room that `sim` and `screenshot` start in: a room file, or a room of the game by name.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "rooms/room_cache.h"

namespace ritmo {

// Exactly one of `room_file` and `start_room` must be given. A room file is kept in `rooms`, so
// that a restart of the game or a go-to by name finds it too. Null, with the whole message in
// *message (a fault of the file names the file; the others begin with `command`), on failure.
const RoomLayout* first_room(const std::optional<std::string>& room_file,
                             const std::optional<std::string>& start_room, const Ruleset& rules,
                             RoomCache& rooms, std::string_view command, std::string* message);

}  // namespace ritmo
