// `ritmo sim`: runs the game without a window and prints every frame as one line of JSON.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>

#include "app/room_start.h"

namespace ritmo {

// The command line as given; run_sim checks it. Numbers stay text so that a bad one is reported
// in the simulator's own words.
struct SimOptions {
  RoomStart start;
  std::string frames = "300";
  std::optional<std::string> input_file;
  std::string seed = "0";
  std::optional<std::string> trace;  // "all" or KIND[,KIND...]; unset: the avatar's kinds
};

// Exit status 0 after the run; 2 with one line on `err` for bad options, a bad room or input
// file, a room that a handler names and that cannot be found, or output that cannot be written
// (the run stops in the frame it is lost).
int run_sim(const SimOptions& options, std::ostream& out, std::ostream& err);

}  // namespace ritmo
