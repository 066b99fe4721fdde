// `ritmo check FILE...`: reads room files the way the game does and reports each one; level
// rooms must also keep the level rules (rooms/room_rules.h).
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace ritmo {

// Prints "FILE: ok" on `out` for each good file, and on `err` the reader's message or
// "FILE: " and the broken level rule for each bad one; every file is checked. Exit status 0 when
// all are good, 2 otherwise or when none is given; 2 and no more files checked when `out` cannot
// be written.
int run_room_check(const std::vector<std::string>& files, std::ostream& out, std::ostream& err);

}  // namespace ritmo
