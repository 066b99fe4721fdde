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
  bool windows = false;                 // print every piece's timing window
  // Measure this stored script instead of searching for one.
  std::optional<std::string> script_file;
  bool report = false;    // report on the level and the script, and check the targets
  bool json = false;      // the report as one JSON object
  std::string music_dir;  // where the level's track is read, for its tempo
};

// Exit status 0 with a script; 2 with one line on `err` for bad options, a bad room or score, a
// script that cannot be written, or a level with no solution found. A solution found is stored
// with each piece moved to the middle of its window (centred_script).
//
// Without options.report, the summary line and the table of windows go to `err`, so that `out`
// holds nothing but the script; 2 as well when they cannot be written. The script goes to `out`
// unless options.out_file names where (write_output_file).
//
// With options.report, the report (and with options.windows the table) goes to `out`, with a line
// for each target missed and exit status 1 when any is; a script found is written only to
// options.out_file.
int run_solve(const SolveCommandOptions& options, std::ostream& out, std::ostream& err);

}  // namespace ritmo
