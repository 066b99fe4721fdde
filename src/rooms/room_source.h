// Where a room cache finds the text of a room file by the room's name: a folder of files, or
// texts handed over in memory.
#pragma once

#include <optional>
#include <string>

namespace ritmo {

struct RoomText {
  std::string file;                 // the room's file, as messages name it
  std::optional<std::string> text;  // set when the source has the room
  std::string error;                // otherwise the whole message, naming the room
};

class RoomSource {
 public:
  virtual ~RoomSource() = default;
  virtual RoomText fetch(const std::string& name) const = 0;
};

// Room NAME's file in `folder`: NAME.tmj.
std::string room_file_path(const std::string& folder, const std::string& name);

// The message for a room the source does not have, its file being `file`.
std::string no_room_message(const std::string& name, const std::string& file);

}  // namespace ritmo
