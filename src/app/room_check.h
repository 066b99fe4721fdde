// `ritmo check FILE...`: reads room files the way the game does and reports each one.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace ritmo {

// Prints "FILE: ok" on `out` for each good file and the reader's message on `err` for each bad
// one; every file is checked. Exit status 0 when all are good, 2 otherwise or when none is given.
int run_room_check(const std::vector<std::string>& files, std::ostream& out, std::ostream& err);

}  // namespace ritmo
