// The room that `sim`, `screenshot` and `preview` start in: a room file, or a room of the game by
// name.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/room_start.h"
#include "rooms/folder_room_source.h"
#include "rooms/room_cache.h"

namespace ritmo {

// Exactly one of `room_file` and `start_room` must be given. A room file is kept in `rooms`, so
// that a restart of the game or a go-to by name finds it too. Null, with the whole message in
// *message (a fault of the file names the file; the others begin with `command`), on failure.
const RoomLayout* first_room(const std::optional<std::string>& room_file,
                             const std::optional<std::string>& start_room, const Ruleset& rules,
                             RoomCache& rooms, std::string_view command, std::string* message);

// The rooms a command's run plays in: its first room, and those that handlers name, read from
// the start's folder on first use. Without a first room, fault() is the whole message.
class RunRooms {
 public:
  RunRooms(const RoomStart& start, const Ruleset& rules, std::string_view command)
      : folder_(start.rooms_dir),
        rooms_(folder_, rules),
        first_(first_room(start.room_file, start.start_room, rules, rooms_, command, &fault_)) {}
  // The cache reads from the folder beside it.
  RunRooms(const RunRooms&) = delete;
  RunRooms& operator=(const RunRooms&) = delete;

  const RoomLayout* first() const { return first_; }
  const std::string& fault() const { return fault_; }
  RoomCache& rooms() { return rooms_; }

 private:
  FolderRoomSource folder_;
  RoomCache rooms_;
  std::string fault_;
  const RoomLayout* first_;
};

}  // namespace ritmo
