// Strict UTF-8 decoding, one code point at a time, for text that comes from outside.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace ritmo {

struct CodePoint {
  char32_t code;
  std::size_t size;  // bytes of text it takes, 1 to 4
};

// The code point that `text` (not empty) starts with; nothing when its first bytes are not
// well-formed UTF-8: a stray continuation byte, a sequence cut short, an overlong form, a
// surrogate or a code point beyond U+10FFFF.
std::optional<CodePoint> first_code_point(std::string_view text);

}  // namespace ritmo
