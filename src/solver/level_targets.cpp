/*
 * Compares the figures of a finished level report with fixed limits and turns what breaks them
 * into lines of text. missed_targets runs four checks in a fixed order over one shared list; each
 * check only appends to it, so a miss in one never hides a miss in another. Nothing is simulated
 * or measured here. Where a figure is absent from the report, the check for it decides whether
 * that is a miss or a pass.
 */
#include "solver/level_targets.h"

#include <cstdio>

namespace ritmo {
namespace {

// Rounds for the message only, 0.8 giving "80%"; the check itself compares the unrounded share.
std::string percent(double share) {
  char text[16];
  std::snprintf(text, sizeof text, "%.0f%%", share * 100);
  return text;
}

void check_window(const LevelReport& r, std::vector<std::string>& misses) {
  const std::optional<std::size_t> rank = difficulty_rank(r.difficulty);
  if (!rank) {
    // Without a known label there is no limit to compare with, which counts as a miss in itself.
    misses.push_back("smallest window: the level has no difficulty label (" +
                     std::string(kDifficultyLabels.front().label) + " to " +
                     std::string(kDifficultyLabels.back().label) + ") to judge it by");
    return;
  }
  const DifficultyLabel& label = kDifficultyLabels[*rank];
  const std::optional<std::uint64_t> tightest = r.windows.tightest();
  // No tightest window means nothing to fault, so it passes. For "hard" the limit is 3: a window
  // of 2 frames misses, 3 passes.
  if (tightest && *tightest < label.smallest_window)
    misses.push_back("smallest window: " + std::to_string(*tightest) + " frames, under the " +
                     std::to_string(label.smallest_window) + " of " + std::string(label.label));
}

void check_beat(const LevelReport& r, std::vector<std::string>& misses) {
  if (!r.on_beat) {
    misses.push_back("on-beat presses: the level has no track with a tempo to judge them by");
    return;
  }
  // The limit itself passes: 4 presses of 5 give 0.8.
  if (r.on_beat->fraction < kOnBeatShare)
    misses.push_back("on-beat presses: " + percent(r.on_beat->fraction) + ", under " +
                     percent(kOnBeatShare));
}

void check_player_time(const LevelReport& r, std::vector<std::string>& misses) {
  // A death in frame 45 still misses, one in frame 46 passes.
  if (r.lead_in.death && *r.lead_in.death <= kLeadInFrames)
    misses.push_back("lead-in: the avatar dies in frame " + std::to_string(*r.lead_in.death) +
                     " with no input, within the first " + std::to_string(kLeadInFrames));
  if (!r.seen_late.empty())
    misses.push_back("inputs seen in time: " + std::to_string(r.seen_late.size()) +
                     " seen for under " + std::to_string(kSeenFrames) + " frames");
  // Here the limit itself misses: 150 frames are too many, 149 pass.
  if (r.longest_hold && r.longest_hold->survived >= kLongestHold)
    misses.push_back("hold-through: holding Up from frame " +
                     std::to_string(r.longest_hold->start) + " carries through " +
                     std::to_string(r.longest_hold->survived) + " frames, " +
                     std::to_string(kLongestHold) + " or more");
}

void check_look_and_shape(const LevelReport& r, std::vector<std::string>& misses) {
  if (r.most_colour_changes > kMostColourChanges)
    misses.push_back("colour changes: " + std::to_string(r.most_colour_changes) +
                     " in one second, over " + std::to_string(kMostColourChanges));
  if (!r.hardest.in_second_half)
    misses.push_back("hardest stretch: it starts in frame " + std::to_string(r.hardest.start) +
                     ", in the first half");
}

}  // namespace

// The match is exact, so an empty label or one in other case has no rank.
std::optional<std::size_t> difficulty_rank(std::string_view label) {
  for (std::size_t i = 0; i < kDifficultyLabels.size(); ++i)
    if (kDifficultyLabels[i].label == label) return i;
  return std::nullopt;
}

std::vector<std::string> missed_targets(const LevelReport& report) {
  std::vector<std::string> misses;
  check_window(report, misses);
  check_beat(report, misses);
  check_player_time(report, misses);
  check_look_and_shape(report, misses);
  return misses;
}

}  // namespace ritmo
