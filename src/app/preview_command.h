// `ritmo preview`: the whole of a level as one PNG picture, for its author and for the docs.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>

#include "app/room_start.h"

namespace ritmo {

struct PreviewOptions {
  RoomStart start;
  std::string assets_dir;  // fonts, the stored solutions (replays/) and the scores (music/)
  // The run drawn; by default the stored solution: FILE.txt beside a room file, or else the
  // assets' replays/NAME.txt.
  std::optional<std::string> input_file;
  std::string out_file;
};

// Exit status 0 once the picture is written; 2 with one line on `err` for bad options, a bad
// room, input or score file, a level without a winning run to draw its scenery from, or a
// picture that cannot be written. An input that dies is drawn to its death, marked in red.
int run_preview(const PreviewOptions& options, std::ostream& err);

}  // namespace ritmo
