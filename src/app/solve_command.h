// `ritmo solve`: searches for an input script that beats a level, writes it in the simulator's
// input format, and reports how tight its timing is.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>

namespace ritmo {

// The command line as given; run_solve checks it. Numbers stay text so that a bad one is
// reported in the command's own words.
struct SolveCommandOptions {
  std::string room;                     // a room of the game by name, or a room file (.tmj)
  std::string rooms_dir;                // where rooms named by name or by handlers are found
  std::optional<std::string> out_file;  // unset: the script goes to `out`
  std::string threads = "1";            // 0: one per core
  std::string budget = "200000000";     // frames to simulate before giving up
  bool windows = false;                 // print every input's timing window
  // Measure this stored script's windows instead of searching for one.
  std::optional<std::string> script_file;
};

// Exit status 0 with a script; 2 with one line on `err` for bad options, a bad room, a script
// that cannot be written, or a level with no solution found. The summary line and the table of
// windows go to `err`, so that `out` holds nothing but the script; 2 as well when they cannot be
// written. The script goes to `out` unless options.out_file names where (write_output_file).
int run_solve(const SolveCommandOptions& options, std::ostream& out, std::ostream& err);

}  // namespace ritmo
