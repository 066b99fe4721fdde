// What every fuzz target holds the readers to, besides the sanitizers.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <string>

namespace ritmo::fuzzing {

inline void require(bool holds) {
  if (!holds) std::abort();
}

// The code point of the well-formed UTF-8 sequence at `text[*at]`, advancing *at past it; -1 for
// a stray byte, a sequence cut short, an overlong form, a surrogate or one past U+10FFFF.
// Written apart from the readers' own decoder, so that a fault there cannot hide here.
inline long decode_at(const std::string& text, std::size_t* at) {
  constexpr long kLeast[] = {0, 0, 0x80, 0x800, 0x10000};  // below: an overlong form
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(*at);
  const std::size_t size = lead < 0x80   ? 1
                           : lead < 0xC2 ? 0
                           : lead < 0xE0 ? 2
                           : lead < 0xF0 ? 3
                           : lead < 0xF5 ? 4
                                         : 0;
  if (size == 0 || *at + size > text.size()) return -1;
  long code = size == 1 ? lead : lead & (0x7F >> size);
  for (std::size_t i = 1; i < size; ++i) {
    if ((byte(*at + i) & 0xC0) != 0x80) return -1;
    code = code << 6 | (byte(*at + i) & 0x3F);
  }
  if (code < kLeast[size] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return -1;
  *at += size;
  return code;
}

// One line of valid UTF-8 that cannot drive a terminal: no C0 or C1 control, no DEL, no line
// or paragraph separator, and no mark that reorders the text around it.
inline bool one_line(const std::string& message) {
  for (std::size_t at = 0; at < message.size();) {
    const long c = decode_at(message, &at);
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029) return false;
    if ((c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069)) return false;
    if (c == 0x200E || c == 0x200F || c == 0x061C) return false;
  }
  return true;
}

}  // namespace ritmo::fuzzing
