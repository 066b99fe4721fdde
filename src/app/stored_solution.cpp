/*
 * Prefers a script beside the room file, but only if a regular file is there; otherwise builds the
 * path under the assets, unchecked.
 */
#include "app/stored_solution.h"

#include <filesystem>

namespace ritmo {

std::string stored_solution(const std::optional<std::string>& room_file,
                            const std::string& assets_dir, const std::string& name) {
  if (room_file) {
    std::string beside = std::filesystem::path(*room_file).replace_extension(".txt");
    if (std::filesystem::is_regular_file(beside)) return beside;
  }
  return assets_dir + "/replays/" + name + ".txt";
}

}  // namespace ritmo
