/*
 * Looks a room's text up by name; found or not, the result carries the file path for messages.
 */
#include "rooms/memory_room_source.h"

namespace ritmo {

RoomText MemoryRoomSource::fetch(const std::string& name) const {
  RoomText found;
  found.file = room_file_path(folder_, name);
  if (const auto text = texts_.find(name); text != texts_.end())
    found.text = text->second;
  else
    found.error = no_room_message(folder_, name);
  return found;
}

}  // namespace ritmo
