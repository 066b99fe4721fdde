#include "rooms/file_text.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace ritmo {

bool read_file_text(const std::string& path, std::string* text, int* error_number) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) {
    *error_number = errno;
    return false;
  }
  text->clear();
  // Sized up front when the size is known, so that a large file is held once, not up to twice
  // while the text grows; the loop below still reads whatever the file holds by then.
  std::error_code size_unknown;
  const std::uintmax_t size = std::filesystem::file_size(path, size_unknown);
  if (!size_unknown && size <= text->max_size()) text->reserve(static_cast<std::size_t>(size));
  char buffer[1 << 16];
  std::size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) text->append(buffer, got);
  // A folder opens fine on some systems and only fails here, with EISDIR.
  const bool failed = std::ferror(file) != 0;
  const int reason = errno;
  std::fclose(file);
  if (failed) *error_number = reason;
  return !failed;
}

}  // namespace ritmo
