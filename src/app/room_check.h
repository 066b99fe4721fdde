// `ritmo check FILE...`: reads room files the way the game does and reports each one; level
// rooms must also keep the level rules (rooms/room_rules.h), and with --warnings are looked
// over for what is likely a mistake (app/room_warnings.h).
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace ritmo {

struct RoomCheckOptions {
  std::vector<std::string> files;
  bool warnings = false;
  std::string music_dir;  // the level tracks' scores, for the level end's warning
};

// Prints "FILE: ok" on `out` for each good file, and on `err` the reader's message or
// "FILE: " and the broken level rule for each bad one; every file is checked. With warnings,
// each good level room's warnings follow its verdict on `out`, one line each,
// "FILE: PLACE: warning: FAULT". Exit status 0 when all are good (warnings or not), 2 otherwise
// or when none is given; 2 and no more files checked when `out` cannot be written.
int run_room_check(const RoomCheckOptions& options, std::ostream& out, std::ostream& err);

}  // namespace ritmo
