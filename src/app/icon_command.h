// `ritmo icon`: the game's icon, drawn with its own art, as a PNG picture.
#pragma once

#include <iosfwd>
#include <string>

namespace ritmo {

struct IconOptions {
  std::string size = "256";  // pixels across, and down
  std::string out_file;
};

// Exit status 0 once the picture is written; 2 with one line on `err` for a bad size or a
// picture that cannot be written.
int run_icon(const IconOptions& options, std::ostream& err);

}  // namespace ritmo
