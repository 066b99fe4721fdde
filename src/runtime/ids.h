// Small value types shared by every layer of the engine: ids, kind sets, colours, boxes.
#pragma once

#include <bitset>
#include <cstdint>

namespace ritmo {

using KindId = std::uint16_t;
using ImageId = std::uint16_t;
using SoundId = std::uint16_t;
using InstanceId = std::uint32_t;

inline constexpr InstanceId kNoInstance = 0;
inline constexpr ImageId kNoImage = 0xffff;

// Upper bound on the number of kinds one ruleset may hold; kind sets are fixed-size bitsets.
inline constexpr std::size_t kMaxKinds = 256;
using KindSet = std::bitset<kMaxKinds>;

struct Color {
  std::uint8_t r = 255, g = 255, b = 255;
  friend bool operator==(const Color&, const Color&) = default;
};
inline constexpr Color kWhite{255, 255, 255};

// Axis-aligned box in room pixels. Boxes that only share an edge do not overlap.
struct Box {
  double left = 0, top = 0, right = 0, bottom = 0;
  bool overlaps(const Box& o) const {
    return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
  }
  bool contains(double x, double y) const {
    return x >= left && x < right && y >= top && y < bottom;
  }
  Box moved(double dx, double dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
  friend bool operator==(const Box&, const Box&) = default;
};

}  // namespace ritmo
