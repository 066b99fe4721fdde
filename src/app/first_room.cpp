/*
 * Gets the starting room from a file or from the cache by name, and reports a failure as a null
 * pointer with a message.
 */
#include "app/first_room.h"

#include "rooms/room_reader.h"
#include "text/quoted_text.h"

namespace ritmo {

const RoomLayout* first_room(const std::optional<std::string>& room_file,
                             const std::optional<std::string>& start_room, const Ruleset& rules,
                             RoomCache& rooms, std::string_view command, std::string* message) {
  // The two are equal when both are given and when neither is, so one comparison refuses both
  // cases.
  if (room_file.has_value() == start_room.has_value()) {
    *message = std::string(command) + ": give exactly one of --room FILE and --start ROOM";
    return nullptr;
  }
  if (room_file) {
    RoomRead read = read_room_file(*room_file, rules);
    if (!read.room) {
      *message = read.error;
      return nullptr;
    }
    // The layout moves into the cache because `read` ends with this block; the pointer returned is
    // to the cache's copy.
    return &rooms.add(std::move(*read.room));
  }
  std::string error;
  const RoomLayout* found = rooms.find(*start_room, &error);
  if (!found)
    *message =
        std::string(command) + ": cannot start room " + quoted_text(*start_room) + ": " + error;
  return found;
}

}  // namespace ritmo
