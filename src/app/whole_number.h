// Numbers given on the command line: whole, unsigned, nothing else around them. The commands
// keep them as text until they check them, so a bad one is reported in their own words.
#pragma once

#include <charconv>
#include <cstdint>
#include <optional>
#include <string_view>

namespace ritmo {

inline std::optional<std::uint64_t> parse_whole_number(std::string_view text) {
  std::uint64_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace ritmo
