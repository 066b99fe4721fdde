#include "sim/json_lines.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace ritmo {

void append_json_number(std::string& out, double value) {
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  if (value == 0) value = 0;  // folds -0 into 0
  char buf[32];
  // Most numbers of a frame are whole pixels and counts. Below 10^5 the shortest text of a whole
  // number is its digits (from 10^5 on "1e+05" is shorter), which integer conversion writes
  // several times faster.
  if (std::abs(value) < 1e5 && value == std::trunc(value)) {
    const auto result = std::to_chars(buf, buf + sizeof buf, static_cast<std::int32_t>(value));
    out.append(buf, static_cast<std::size_t>(result.ptr - buf));
    return;
  }
  const auto result = std::to_chars(buf, buf + sizeof buf, value);
  out.append(buf, static_cast<std::size_t>(result.ptr - buf));
}

namespace {

bool needs_escape(char c) {
  return c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20;
}

}  // namespace

void append_json_string(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  // Names seldom hold anything to escape: the run up to the first such character goes in whole.
  const auto plain =
      static_cast<std::size_t>(std::find_if(text.begin(), text.end(), needs_escape) - text.begin());
  out.append(text.data(), plain);
  for (const char c : text.substr(plain)) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          out += "\\u00";
          out += kHex[(c >> 4) & 0xf];
          out += kHex[c & 0xf];
        } else {
          out += c;
        }
    }
  }
  out += '"';
}

JsonLine& JsonLine::key(std::string_view name) {
  separate();
  append_json_string(out_, name);
  out_ += ':';
  need_comma_ = false;
  return *this;
}

JsonLine& JsonLine::number(double value) {
  separate();
  append_json_number(out_, value);
  need_comma_ = true;
  return *this;
}

JsonLine& JsonLine::integer(std::uint64_t value) {
  separate();
  char buf[24];
  const auto result = std::to_chars(buf, buf + sizeof buf, value);
  out_.append(buf, static_cast<std::size_t>(result.ptr - buf));
  need_comma_ = true;
  return *this;
}

JsonLine& JsonLine::string(std::string_view text) {
  separate();
  append_json_string(out_, text);
  need_comma_ = true;
  return *this;
}

JsonLine& JsonLine::boolean(bool value) {
  separate();
  out_ += value ? "true" : "false";
  need_comma_ = true;
  return *this;
}

JsonLine& JsonLine::null() {
  separate();
  out_ += "null";
  need_comma_ = true;
  return *this;
}

JsonLine& JsonLine::open(char bracket) {
  separate();
  out_ += bracket;
  need_comma_ = false;
  return *this;
}

JsonLine& JsonLine::close(char bracket) {
  out_ += bracket;
  need_comma_ = true;
  return *this;
}

}  // namespace ritmo
