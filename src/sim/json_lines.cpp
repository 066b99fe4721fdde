#include "sim/json_lines.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace ritmo {
namespace {

// The longest number text: a sign, 17 digits, a point and an exponent.
constexpr std::size_t kNumberRoom = 32;

char* write_literal(char* at, std::string_view text) {
  std::memcpy(at, text.data(), text.size());
  return at + text.size();
}

// Writes into at least kNumberRoom characters.
char* write_number(char* at, double value) {
  if (!std::isfinite(value)) return write_literal(at, "null");
  if (value == 0) value = 0;  // folds -0 into 0
  // Most numbers of a frame are whole pixels and counts. Below 10^5 the shortest text of a whole
  // number is its digits (from 10^5 on "1e+05" is shorter), which integer conversion writes
  // several times faster.
  if (std::abs(value) < 1e5 && value == std::trunc(value))
    return std::to_chars(at, at + kNumberRoom, static_cast<std::int32_t>(value)).ptr;
  return std::to_chars(at, at + kNumberRoom, value).ptr;
}

bool needs_escape(char c) {
  return c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20;
}

// Writes into at least quoted_room(text) characters.
std::size_t quoted_room(std::string_view text) {
  return 2 + 6 * text.size();  // "\u00XX" for every character at worst
}
char* write_quoted(char* at, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  *at++ = '"';
  // Names seldom hold anything to escape: the run up to the first such character goes in whole.
  const auto plain = static_cast<std::size_t>(
      std::find_if(text.begin(), text.end(), [](char c) { return needs_escape(c); }) -
      text.begin());
  at = write_literal(at, text.substr(0, plain));
  for (const char c : text.substr(plain)) {
    switch (c) {
      case '"':
        at = write_literal(at, "\\\"");
        break;
      case '\\':
        at = write_literal(at, "\\\\");
        break;
      case '\n':
        at = write_literal(at, "\\n");
        break;
      case '\r':
        at = write_literal(at, "\\r");
        break;
      case '\t':
        at = write_literal(at, "\\t");
        break;
      case '\b':
        at = write_literal(at, "\\b");
        break;
      case '\f':
        at = write_literal(at, "\\f");
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          at = write_literal(at, "\\u00");
          *at++ = kHex[(c >> 4) & 0xf];
          *at++ = kHex[c & 0xf];
        } else {
          *at++ = c;
        }
    }
  }
  *at++ = '"';
  return at;
}

}  // namespace

void append_json_number(std::string& out, double value) {
  char buf[kNumberRoom];
  out.append(buf, static_cast<std::size_t>(write_number(buf, value) - buf));
}

void append_json_string(std::string& out, std::string_view text) {
  const std::size_t start = out.size();
  out.resize(start + quoted_room(text));
  out.resize(static_cast<std::size_t>(write_quoted(out.data() + start, text) - out.data()));
}

void JsonLine::grow(std::size_t n) {
  buffer_.resize(std::max(2 * buffer_.size(), used_ + n + 4096));
}

JsonLine& JsonLine::key(std::string_view name) {
  char* at = write_quoted(separated(quoted_room(name) + 1), name);
  *at++ = ':';
  end_at(at);
  need_comma_ = false;
  return *this;
}

JsonLine& JsonLine::number(double value) {
  end_at(write_number(separated(kNumberRoom), value));
  need_comma_ = true;
  return *this;
}

JsonLine& JsonLine::integer(std::uint64_t value) {
  char* at = separated(kNumberRoom);
  end_at(std::to_chars(at, at + kNumberRoom, value).ptr);
  need_comma_ = true;
  return *this;
}

JsonLine& JsonLine::string(std::string_view text) {
  end_at(write_quoted(separated(quoted_room(text)), text));
  need_comma_ = true;
  return *this;
}

JsonLine& JsonLine::boolean(bool value) {
  end_at(write_literal(separated(5), value ? "true" : "false"));
  need_comma_ = true;
  return *this;
}

JsonLine& JsonLine::null() {
  end_at(write_literal(separated(4), "null"));
  need_comma_ = true;
  return *this;
}

JsonLine& JsonLine::open(char bracket) {
  char* at = separated(1);
  *at++ = bracket;
  end_at(at);
  need_comma_ = false;
  return *this;
}

JsonLine& JsonLine::close(char bracket) {
  char* at = room(1);
  *at++ = bracket;
  end_at(at);
  need_comma_ = true;
  return *this;
}

}  // namespace ritmo
