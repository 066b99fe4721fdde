#include "app/room_check.h"

#include <ostream>

#include "kinds/game_rules.h"
#include "rooms/room_reader.h"

namespace ritmo {

int run_room_check(const std::vector<std::string>& files, std::ostream& out, std::ostream& err) {
  if (files.empty()) {
    err << "ritmo check: give one or more room files\n";
    return 2;
  }
  bool all_good = true;
  for (const std::string& file : files) {
    const RoomRead read = read_room_file(file, game_rules());
    if (read.room) {
      out << file << ": ok\n";
    } else {
      err << read.error << '\n';
      all_good = false;
    }
  }
  return all_good ? 0 : 2;
}

}  // namespace ritmo
