/*
 * Reads a room's text from its folder, or says in the error why there is none. The name is checked
 * first, then the path is built and the file read, and a failed read has its errno turned into a
 * message. A refused name leaves the result's file and text unset.
 */
#include "rooms/folder_room_source.h"

#include <cerrno>

#include "text/file_text.h"
#include "text/quoted_text.h"

namespace ritmo {
namespace {

// Room names come from handlers and command lines; none may lead outside the folder.
bool is_plain_name(const std::string& name) {
  if (name.find_first_of("/\\") != std::string::npos) return false;
  if (name.find("..") != std::string::npos) return false;
  for (const char c : name) {
    // The cast matters where char is signed: byte 0xC3 would be negative there and be refused as a
    // control character.
    if (static_cast<unsigned char>(c) < 0x20) return false;
  }
  return true;
}

}  // namespace

RoomText FolderRoomSource::fetch(const std::string& name) const {
  RoomText found;
  if (name.empty()) {
    found.error = "the game has no room '' (a room name must not be empty)";
    return found;
  }
  if (!is_plain_name(name)) {
    found.error = "the game has no room " + quoted_text(name) +
                  " (a room name must not contain '/', '\\', '..' or control characters)";
    return found;
  }
  found.file = room_file_path(folder_, name);
  std::string text;
  int error_number = 0;
  if (read_file_text(found.file, &text, &error_number)) {
    found.text = std::move(text);
  } else {
    // ENOENT means there is no such room; another errno, such as EISDIR, is reported as a read
    // failure.
    found.error = error_number == ENOENT ? no_room_message(folder_, name)
                                         : shown_room_file(folder_, name) +
                                               ": cannot read: " + read_fault(error_number);
  }
  return found;
}

}  // namespace ritmo
