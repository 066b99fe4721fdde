#include "rooms/file_text.h"

#include <cerrno>
#include <cstdio>

namespace ritmo {

bool read_file_text(const std::string& path, std::string* text, int* error_number) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) {
    *error_number = errno;
    return false;
  }
  text->clear();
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
