// The command line: `ritmo [play]`, `ritmo sim`, `ritmo check`, `ritmo solve`,
// `ritmo screenshot`, `ritmo icon`.
#pragma once

#include <string>

namespace ritmo {

// `assets_dir` is the game's assets folder; its rooms are in `assets_dir/rooms`.
int run_cli(int argc, char** argv, const std::string& assets_dir);

}  // namespace ritmo
