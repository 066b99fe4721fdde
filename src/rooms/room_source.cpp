#include "rooms/room_source.h"

namespace ritmo {

std::string room_file_path(const std::string& folder, const std::string& name) {
  const bool has_separator = folder.empty() || folder.back() == '/';
  return folder + (has_separator ? "" : "/") + name + ".tmj";
}

std::string no_room_message(const std::string& name, const std::string& file) {
  return "the game has no room '" + name + "' (no file " + file + ")";
}

}  // namespace ritmo
