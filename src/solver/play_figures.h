// The level report's figures that need nothing but frame numbers: how busy, how regular and how
// hard a script is over time. Frames count from 1, at kFramesPerSecond.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "runtime/ids.h"

namespace ritmo {

// Ten seconds and one second of frames.
inline constexpr std::uint64_t kStretchFrames = 300;
inline constexpr std::uint64_t kSecondFrames = 30;

// The most of `frames` (sorted) that lie in any `span` consecutive frames, and the first of
// them (the earliest such run of frames).
struct Busiest {
  std::size_t count = 0;
  std::uint64_t first = 0;
};
Busiest most_in_span(const std::vector<std::uint64_t>& frames, std::uint64_t span);

// The median of `values`, the mean of the middle two for an even count; none when empty.
std::optional<double> median_of(std::vector<std::uint64_t> values);

struct OnBeat {
  double fraction = 0;  // of the presses that lie within a frame of a half-beat
  double chance = 0;    // of all frames 1 to `length` that do
};

// A half-beat lasts 30 * 60 / (2 * tempo) frames from frame 0, when the track starts on its
// first beat; a press counts when it lies within one frame of one.
bool on_half_beat(std::uint64_t frame, double tempo);
OnBeat on_beat(const std::vector<std::uint64_t>& presses, double tempo, std::uint64_t length);

// The frames, 1 to the last, in which the fill colour differs from the frame before: `fill` is
// by frame from the start world (0), whose colour is not the level's yet.
std::vector<std::uint64_t> colour_changes(const std::vector<Color>& fill);

struct Stretch {
  std::uint64_t start = 0;      // its first frame's offset from frame 0
  double load = 0;              // the sum of 1 / window over the pieces pressed in it
  bool in_second_half = false;  // its middle lies past half of the length
};

// The ten-second stretch, sliding by a second from frame 0, with the largest load, the earliest
// of equals; a level shorter than ten seconds is one stretch.
Stretch hardest_stretch(const std::vector<std::uint64_t>& presses,
                        const std::vector<std::uint64_t>& windows, std::uint64_t length);

}  // namespace ritmo
