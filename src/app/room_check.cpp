#include "app/room_check.h"

#include <cerrno>
#include <ostream>

#include "app/level_tempo.h"
#include "app/room_warnings.h"
#include "files/output_file.h"
#include "game/game_rules.h"
#include "game/level_rooms.h"
#include "rooms/room_reader.h"
#include "text/quoted_text.h"

namespace ritmo {
namespace {

// A level room is also held to the level rules; other rooms only need to read well. Both come
// from the one read of the file: a pipe or a file that changes could not be read again the same.
std::string level_fault(const RoomLayout& room) {
  if (!is_level_room(room.name, room.marked_as_level)) return {};
  return level_rule_fault(room, game_rules());
}

// The warnings of a good room, each line after the file's name; a track that cannot be read is
// one of them, and the level end is then not measured against it.
std::vector<RoomWarning> warnings_of(const RoomLayout& room, const std::string& music_dir) {
  if (!is_level_room(room.name, room.marked_as_level)) return {};
  const LevelTempo track = level_tempo(room, music_dir);
  std::vector<RoomWarning> warnings = room_warnings(room, game_rules(), track.seconds);
  if (!track.error.empty()) warnings.push_back({"its track", track.error});
  return warnings;
}

std::string warning_line(const std::string& file, const RoomWarning& w) {
  return shown_path(file) + ": " + w.place + ": warning: " + w.fault;
}

}  // namespace

int run_room_check(const RoomCheckOptions& options, std::ostream& out, std::ostream& err) {
  const std::vector<std::string>& files = options.files;
  if (files.empty()) {
    err << "ritmo check: give one or more room files\n";
    return 2;
  }
  bool all_good = true;
  for (const std::string& file : files) {
    const RoomRead read = read_room_file(file, game_rules());
    const std::string fault = read.room ? level_fault(*read.room) : read.error;
    if (fault.empty()) {
      // Flushed file by file, so that a verdict that cannot be written ends the check at once.
      out << shown_path(file) << ": ok\n";
      if (options.warnings)
        for (const RoomWarning& w : warnings_of(*read.room, options.music_dir))
          out << warning_line(file, w) << '\n';
      out << std::flush;
      if (!out) {
        err << "ritmo check: " << cannot_write("standard output", errno) << '\n';
        return 2;
      }
      continue;
    }
    if (read.room) err << shown_path(file) << ": ";
    err << fault << '\n';
    all_good = false;
  }
  return all_good ? 0 : 2;
}

}  // namespace ritmo
