// What a shipped level must keep to, checked on its report: a smallest window that its
// difficulty label allows, presses on the beat, time to get ready, hazards seen in time, no
// passage that a held key carries the player through, no flashing fill, and its hardest part
// late rather than early.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "solver/level_report.h"

namespace ritmo {

struct DifficultyLabel {
  std::string_view label;
  std::uint64_t smallest_window;  // frames
};

// From the easiest label to the hardest.
inline constexpr std::array<DifficultyLabel, 5> kDifficultyLabels = {{
    {"easy", 8},
    {"normal", 5},
    {"hard", 3},
    {"insane", 2},
    {"fantasy", 1},
}};

inline constexpr double kOnBeatShare = 0.8;
inline constexpr std::uint64_t kLongestHold = 150;    // frames carried through: one too many
inline constexpr std::size_t kMostColourChanges = 3;  // in any second

// The place of `label` in kDifficultyLabels, if it is one of them.
std::optional<std::size_t> difficulty_rank(std::string_view label);

// One line for each target the report misses, naming it; none when it keeps them all.
std::vector<std::string> missed_targets(const LevelReport& report);

}  // namespace ritmo
