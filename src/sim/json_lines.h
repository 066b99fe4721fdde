// A small JSON writer for line-oriented output: the simulator prints one object per frame, and
// tools read thousands of frames, so it writes straight into one reusable buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace ritmo {

// The shortest text that reads back to the same double; integers without a fraction, -0 as 0,
// and null for infinities and NaN, which JSON cannot hold.
void append_json_number(std::string& out, double value);
// A quoted string with quotes, backslashes and control characters escaped.
void append_json_string(std::string& out, std::string_view text);

// Called only for a key that would need escaping: not a constant expression, so such a key does
// not build (the browser's build has no exceptions to throw).
void json_key_needs_escaping();

// A key known when the program is built, quoted with its colon once, by the compiler: a report
// writes the same keys for every instance of every frame. A key that would need escaping does
// not build.
template <std::size_t N>
struct JsonKey {
  consteval JsonKey(const char (&name)[N]) {
    text[0] = '"';
    for (std::size_t i = 0; i + 1 < N; ++i) {
      const auto c = static_cast<unsigned char>(name[i]);
      if (c == '"' || c == '\\' || c < 0x20) json_key_needs_escaping();
      text[i + 1] = name[i];
    }
    text[N] = '"';
    text[N + 1] = ':';
  }
  char text[N + 2];  // the name's N - 1 characters, the quotes and the colon
};

// Writes values in order and puts the commas and colons between them. The caller keeps the
// structure balanced.
class JsonLine {
 public:
  void clear() { used_ = 0, need_comma_ = false; }
  std::string_view text() const { return {buffer_.data(), used_}; }

  JsonLine& begin_object() { return open('{'); }
  JsonLine& end_object() { return close('}'); }
  JsonLine& begin_array() { return open('['); }
  JsonLine& end_array() { return close(']'); }
  JsonLine& key(std::string_view name);
  template <std::size_t N>
  JsonLine& key(const JsonKey<N>& quoted) {
    char* at = room(sizeof quoted.text + 1);
    if (need_comma_) *at++ = ',';
    std::memcpy(at, quoted.text, sizeof quoted.text);
    used_ = static_cast<std::size_t>(at + sizeof quoted.text - buffer_.data());
    need_comma_ = false;
    return *this;
  }

  JsonLine& number(double value);
  JsonLine& integer(std::uint64_t value);
  JsonLine& string(std::string_view text);
  JsonLine& boolean(bool value);
  JsonLine& null();

 private:
  JsonLine& open(char bracket);
  JsonLine& close(char bracket);
  // Room for `n` more characters after the text, and a comma first if one is due, written.
  char* room(std::size_t n) {
    if (buffer_.size() - used_ < n) grow(n);
    return buffer_.data() + used_;
  }
  char* separated(std::size_t n) {
    char* at = room(n + 1);
    if (need_comma_) *at++ = ',';
    return at;
  }
  void grow(std::size_t n);
  void end_at(const char* end) { used_ = static_cast<std::size_t>(end - buffer_.data()); }

  // The text is buffer_[0, used_): the buffer only grows, so that writing a line is a run of
  // copies into room already there.
  std::string buffer_;
  std::size_t used_ = 0;
  bool need_comma_ = false;  // a value has just ended, so the next one needs a comma
};

}  // namespace ritmo
