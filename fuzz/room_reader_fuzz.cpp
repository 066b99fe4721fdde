// Feeds arbitrary bytes to the room reader as a room file. Besides the sanitizers, it checks
// what every caller relies on: either a room or one line of message that names the file, and a
// room whose objects are all known kinds at finite places inside the readable range.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz_checks.h"
#include "game/game_rules.h"
#include "rooms/room_reader.h"

using ritmo::fuzzing::one_line;
using ritmo::fuzzing::require;

namespace {

const std::string kFile = "fuzz.tmj";

bool placeable(double v) {
  return std::isfinite(v) && std::fabs(v) <= ritmo::kMaxRoomCoordinate;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const ritmo::Ruleset& rules = ritmo::game_rules();
  const ritmo::RoomRead read = ritmo::parse_room(text, kFile, "FUZZ", rules);
  require(read.room.has_value() == read.error.empty());
  if (!read.room) {
    require(read.error.rfind(kFile + ": ", 0) == 0);
    require(one_line(read.error));
    return 0;
  }
  require(!read.room->name.empty());
  require(read.room->width > 0 && read.room->height > 0);
  require(read.room->placements.size() <= ritmo::kMaxRoomObjects);
  for (const ritmo::Placement& p : read.room->placements) {
    require(p.kind < rules.kind_count());
    require(placeable(p.x) && placeable(p.y));
  }
  return 0;
}
