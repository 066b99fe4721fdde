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
// That file as messages show it: the name in it is cut as a name is, so that a long name is not
// shown whole by way of its file.
std::string shown_room_file(const std::string& folder, const std::string& name);

// The message for a room that `folder` does not have.
std::string no_room_message(const std::string& folder, const std::string& name);

}  // namespace ritmo
