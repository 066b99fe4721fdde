#include "text/quoted_text.h"

#include <optional>

#include "text/utf8.h"

namespace ritmo {
namespace {

constexpr char kHex[] = "0123456789abcdef";
constexpr std::string_view kEllipsis = "\u2026";

// Code points that a terminal or a text view does not show as themselves.
bool is_hidden(char32_t code) {
  const bool c1_control = code >= 0x80 && code <= 0x9F;
  const bool line_break = code == 0x2028 || code == 0x2029;
  const bool bidi_mark = (code >= 0x202A && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069) ||
                         code == 0x200E || code == 0x200F || code == 0x061C;
  return c1_control || line_break || bidi_mark;
}

std::string byte_escape(unsigned char byte) {
  return {'\\', 'x', kHex[byte >> 4], kHex[byte & 0xF]};
}

std::string code_point_escape(char32_t code) {
  std::string digits;
  for (; code != 0; code >>= 4) digits.insert(digits.begin(), kHex[code & 0xF]);
  return "\\u{" + digits + "}";
}

// How the text at the front of `rest` is shown, and how much of it that takes.
struct Shown {
  std::string text;     // empty when the bytes are shown as they are
  std::size_t columns;  // characters it is written as
  std::size_t bytes;    // bytes of `rest` it stands for
};

Shown show_first(std::string_view rest) {
  const auto byte = static_cast<unsigned char>(rest.front());
  const std::optional<CodePoint> point = first_code_point(rest);
  if (!point || byte < 0x20 || byte == 0x7F) return {byte_escape(byte), 4, 1};
  if (is_hidden(point->code)) {
    std::string escape = code_point_escape(point->code);
    const std::size_t columns = escape.size();
    return {std::move(escape), columns, point->size};
  }
  return {{}, 1, point->size};
}

}  // namespace

std::string shown_text(std::string_view text, std::size_t limit) {
  std::string shown;
  std::size_t columns = 0;
  while (!text.empty()) {
    const Shown next = show_first(text);
    if (columns + next.columns > limit) {
      shown += kEllipsis;
      break;
    }
    columns += next.columns;
    if (next.text.empty()) {
      shown.append(text.substr(0, next.bytes));
    } else {
      shown += next.text;
    }
    text.remove_prefix(next.bytes);
  }
  return shown;
}

std::string quoted_text(std::string_view text, std::size_t limit) {
  return "'" + shown_text(text, limit) + "'";
}

}  // namespace ritmo
