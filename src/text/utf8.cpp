#include "text/utf8.h"

namespace ritmo {
namespace {

struct Lead {
  std::size_t size;  // 0 for a byte that cannot start a sequence
  char32_t bits;
};

Lead lead_of(unsigned char byte) {
  if (byte < 0x80) return {1, byte};
  if ((byte & 0xE0) == 0xC0) return {2, byte & 0x1Fu};
  if ((byte & 0xF0) == 0xE0) return {3, byte & 0x0Fu};
  if ((byte & 0xF8) == 0xF0) return {4, byte & 0x07u};
  return {0, 0};
}

// The least code point that needs each length: below it the form is overlong.
constexpr char32_t kLeastOfSize[] = {0, 0, 0x80, 0x800, 0x10000};

bool is_surrogate(char32_t code) {
  return code >= 0xD800 && code <= 0xDFFF;
}

}  // namespace

std::optional<CodePoint> first_code_point(std::string_view text) {
  const Lead lead = lead_of(static_cast<unsigned char>(text.front()));
  if (lead.size == 0 || lead.size > text.size()) return std::nullopt;
  char32_t code = lead.bits;
  for (std::size_t i = 1; i < lead.size; ++i) {
    const auto next = static_cast<unsigned char>(text[i]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    code = (code << 6) | (next & 0x3Fu);
  }
  if (code < kLeastOfSize[lead.size] || is_surrogate(code) || code > 0x10FFFF) return std::nullopt;
  return CodePoint{code, lead.size};
}

}  // namespace ritmo
