// Text from outside (files, command lines, the page) as every message echoes it: valid UTF-8 on
// one line that cannot drive a terminal or turn the rest of the line around, and short enough to
// read.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ritmo {

// Characters of a name that a message shows; enough to tell any real name from another.
inline constexpr std::size_t kShownNameLength = 100;
// Characters of a file path, or of a library's whole message that may hold paths: the longest
// path the system opens, so that a real path is never cut.
inline constexpr std::size_t kShownPathLength = 4096;

// `text` made safe to print: bytes that are not UTF-8, the C0 controls and DEL written \xNN; the
// C1 controls, the line and paragraph separators and the marks that reorder text (bidi
// embeddings, overrides, isolates and marks) written \u{NNNN}. Past `limit` characters, escapes
// counted as written, the text is cut at a character boundary and ends in "…". Clean text within
// the limit comes out as it went in.
std::string shown_text(std::string_view text, std::size_t limit = kShownNameLength);

// shown_text() in single quotes: how a message names a word from outside.
std::string quoted_text(std::string_view text, std::size_t limit = kShownNameLength);

inline std::string shown_path(std::string_view path) {
  return shown_text(path, kShownPathLength);
}

}  // namespace ritmo
