// Where the game's assets are: beside an installed binary, or in the source tree it was built
// from.
#pragma once

#include <string>

namespace ritmo {

// `installed` relative to the folder of the running executable (as `../share/ritmo`) when that
// folder holds rooms/; `built_in` otherwise, so that a binary run from its build folder finds
// the source tree's assets.
std::string asset_folder(const std::string& installed, const std::string& built_in);

}  // namespace ritmo
