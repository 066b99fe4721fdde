// Where a level's stored solution lies: the input script that beats it, kept with the game.
#pragma once

#include <optional>
#include <string>

namespace ritmo {

// A room file's lies beside it, with the same name and ".txt"; else a level of the game's is
// `assets_dir`/replays/NAME.txt. The path to look at, whether or not a file is there.
std::string stored_solution(const std::optional<std::string>& room_file,
                            const std::string& assets_dir, const std::string& name);

}  // namespace ritmo
