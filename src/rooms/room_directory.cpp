/*
 * Maps a room name to a file in the folder, parses it on first use and keeps the room or the error
 * message. find tries the kept rooms before it checks the name, so a room put in by add is found
 * even under a name that no file could have.
 */
#include "rooms/room_directory.h"

#include <cerrno>

#include "rooms/room_reader.h"
#include "text/file_text.h"

namespace ritmo {
namespace {

// Room names come from handlers and command lines; none may lead outside the folder.
bool is_plain_name(const std::string& name) {
  if (name.find_first_of("/\\") != std::string::npos) return false;
  if (name.find("..") != std::string::npos) return false;
  for (const char c : name) {
    // Where char is signed, the bytes of a non-ASCII UTF-8 letter are negative, and without the
    // cast they would count as control characters.
    if (static_cast<unsigned char>(c) < 0x20) return false;
  }
  return true;
}

}  // namespace

const RoomLayout& RoomDirectory::add(RoomLayout room) {
  errors_.erase(room.name);
  // The name is used as the key before the room is moved from.
  auto& slot = cache_[room.name];
  slot = std::make_unique<RoomLayout>(std::move(room));
  return *slot;
}

const RoomLayout* RoomDirectory::find(const std::string& name, std::string* error) const {
  const auto fail = [&](const std::string& message) -> const RoomLayout* {
    if (error) *error = message;
    return nullptr;
  };
  if (const auto room = cache_.find(name); room != cache_.end()) return room->second.get();
  if (const auto known = errors_.find(name); known != errors_.end()) return fail(known->second);
  if (name.empty()) return fail("the game has no room '' (a room name must not be empty)");
  if (!is_plain_name(name)) {
    return fail("the game has no room '" + name +
                "' (a room name must not contain '/', '\\', '..' or control characters)");
  }
  // An empty folder gets no slash: room LIFE is then 'LIFE.tmj', not '/LIFE.tmj' at the root.
  const bool has_separator = dir_.empty() || dir_.back() == '/';
  const std::string path = dir_ + (has_separator ? "" : "/") + name + ".tmj";
  std::string text;
  int error_number = 0;
  std::string message;
  if (!read_file_text(path, &text, &error_number)) {
    message = error_number == ENOENT ? "the game has no room '" + name + "' (no file " + path + ")"
                                     : path + ": cannot read: " + read_fault(error_number);
  } else {
    RoomRead read = parse_room_named(text, path, name, *rules_);
    if (read.room) {
      auto& slot = cache_[name];
      slot = std::make_unique<RoomLayout>(std::move(*read.room));
      return slot.get();
    }
    message = std::move(read.error);
  }
  errors_[name] = message;
  return fail(message);
}

}  // namespace ritmo
