/*
 * Looks a room up in three steps: layouts already read, then remembered failures, then the stored
 * text, which is parsed and its result kept either way.
 */
#include "wasm/memory_rooms.h"

#include "rooms/room_reader.h"

namespace ritmo {

void MemoryRooms::add_text(const std::string& name, std::string text) {
  texts_[name] = std::move(text);
  // Without both erasures find would go on answering from the old text. Erasing the layout also
  // destroys it, so a pointer that find gave for this room ends here.
  read_.erase(name);
  errors_.erase(name);
}

const RoomLayout* MemoryRooms::find(const std::string& name, std::string* error) const {
  const auto fail = [&](const std::string& message) -> const RoomLayout* {
    if (error) *error = message;
    return nullptr;
  };
  if (const auto room = read_.find(name); room != read_.end()) return room->second.get();
  if (const auto known = errors_.find(name); known != errors_.end()) return fail(known->second);
  const std::string file = "rooms/" + name + ".tmj";
  const auto text = texts_.find(name);
  if (text == texts_.end())
    return fail("the game has no room '" + name + "' (no file " + file + ")");
  RoomRead read = parse_room_named(text->second, file, name, *rules_);
  if (!read.room) {
    errors_[name] = read.error;
    return fail(read.error);
  }
  auto& slot = read_[name];
  slot = std::make_unique<RoomLayout>(std::move(*read.room));
  return slot.get();
}

}  // namespace ritmo
