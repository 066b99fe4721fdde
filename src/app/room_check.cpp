#include "app/room_check.h"

#include <ostream>

#include "game/game_rules.h"
#include "game/level_rooms.h"
#include "rooms/room_reader.h"

namespace ritmo {
namespace {

// A level room is also held to the level rules; other rooms only need to read well. Both come
// from the one read of the file: a pipe or a file that changes could not be read again the same.
std::string level_fault(const RoomLayout& room) {
  if (!is_level_room(room.name, room.marked_as_level)) return {};
  return level_rule_fault(room, game_rules());
}

}  // namespace

int run_room_check(const std::vector<std::string>& files, std::ostream& out, std::ostream& err) {
  if (files.empty()) {
    err << "ritmo check: give one or more room files\n";
    return 2;
  }
  bool all_good = true;
  for (const std::string& file : files) {
    const RoomRead read = read_room_file(file, game_rules());
    const std::string fault = read.room ? level_fault(*read.room) : read.error;
    if (fault.empty()) {
      out << file << ": ok\n";
      continue;
    }
    if (read.room) err << file << ": ";
    err << fault << '\n';
    all_good = false;
  }
  return all_good ? 0 : 2;
}

}  // namespace ritmo
