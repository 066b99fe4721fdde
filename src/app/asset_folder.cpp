#include "app/asset_folder.h"

#include <filesystem>

namespace ritmo {

std::string asset_folder(const std::string& installed, const std::string& built_in) {
  namespace fs = std::filesystem;
  std::error_code error;
  // The executable itself, symlinks resolved: a link to it in another folder finds the same.
  const fs::path executable = fs::canonical("/proc/self/exe", error);
  if (error) return built_in;
  const fs::path beside = (executable.parent_path() / installed).lexically_normal();
  return fs::is_directory(beside / "rooms", error) ? beside.string() : built_in;
}

}  // namespace ritmo
