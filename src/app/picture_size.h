// The size of a picture as given on the command line: `WIDTHxHEIGHT` in pixels.
#pragma once

#include <optional>
#include <string_view>

#include "app/whole_number.h"

namespace ritmo {

// Larger than screens are, and small enough that a picture's pixels fit in memory at once.
inline constexpr int kLargestPicture = 4096;

struct PictureSize {
  int width = 0, height = 0;
};

inline std::optional<PictureSize> parse_picture_size(std::string_view text) {
  const auto side = [](std::string_view digits) -> std::optional<int> {
    const std::optional<std::uint64_t> value = parse_whole_number(digits);
    if (!value || *value < 1 || *value > kLargestPicture) return std::nullopt;
    return static_cast<int>(*value);
  };
  const std::size_t x = text.find('x');
  if (x == std::string_view::npos) return std::nullopt;
  const std::optional<int> width = side(text.substr(0, x)), height = side(text.substr(x + 1));
  if (!width || !height) return std::nullopt;
  return PictureSize{*width, *height};
}

}  // namespace ritmo
