// Where a command without a window starts, as its command line gives it.
#pragma once

#include <optional>
#include <string>

namespace ritmo {

struct RoomStart {
  std::optional<std::string> room_file;  // exactly one of room_file and start_room
  std::optional<std::string> start_room;
  std::string rooms_dir;  // where rooms named by handlers are found
};

}  // namespace ritmo
