/*
 * Builds a room file's path in two forms, the plain one for opening and one for messages whose
 * parts pass through shown_path and shown_text.
 */
#include "rooms/room_source.h"

#include "text/quoted_text.h"

namespace ritmo {
namespace {

// An empty folder stays empty, since adding "/" would point at the root.
std::string with_separator(const std::string& folder) {
  return folder.empty() || folder.back() == '/' ? folder : folder + "/";
}

}  // namespace

std::string room_file_path(const std::string& folder, const std::string& name) {
  return with_separator(folder) + name + ".tmj";
}

std::string shown_room_file(const std::string& folder, const std::string& name) {
  return shown_path(with_separator(folder)) + shown_text(name) + ".tmj";
}

std::string no_room_message(const std::string& folder, const std::string& name) {
  return "the game has no room " + quoted_text(name) + " (no file " +
         shown_room_file(folder, name) + ")";
}

}  // namespace ritmo
