// What every fuzz target holds the readers to, besides the sanitizers.
#pragma once

#include <cstdlib>
#include <string>

namespace ritmo::fuzzing {

inline void require(bool holds) {
  if (!holds) std::abort();
}

// No line break, and no escape character that could drive the terminal.
inline bool one_line(const std::string& message) {
  for (const char c : message) {
    if (static_cast<unsigned char>(c) < 0x20) return false;
  }
  return true;
}

}  // namespace ritmo::fuzzing
