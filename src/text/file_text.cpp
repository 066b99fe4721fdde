#include "text/file_text.h"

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
  std::size_t got = std::fread(buffer, 1, sizeof buffer, file);
  text->append(buffer, got);
  // A file that fills the first read is sized up front, so that a large file is held once, not
  // up to twice while the text grows. Only a file that reads can be sized: a folder "opens" on
  // some systems and tells a size that is not one, but fails the first read.
  if (got == sizeof buffer) {
    const long here = std::ftell(file);
    if (here > 0 && std::fseek(file, 0, SEEK_END) == 0) {
      const long size = std::ftell(file);
      if (size > here && static_cast<unsigned long>(size) <= text->max_size())
        text->reserve(static_cast<std::size_t>(size));
      if (std::fseek(file, here, SEEK_SET) != 0) {
        *error_number = errno;
        std::fclose(file);
        return false;
      }
    }
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) text->append(buffer, got);
  }
  // A folder opens fine on some systems and only fails here, with EISDIR.
  const bool failed = std::ferror(file) != 0;
  const int reason = errno;
  std::fclose(file);
  if (failed) *error_number = reason;
  return !failed;
}

}  // namespace ritmo
