// How the player is doing at each level: what a session counts and what is kept across runs.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace ritmo {

struct LevelProgress {
  std::uint64_t attempts = 0;
  // The most of a run the avatar survived, as a percentage of the run's frames; 100 once won.
  double best_percent = 0;
  std::uint64_t completed_in = 0;    // the attempt that first won the level; 0 while unwon
  std::uint64_t winning_frames = 0;  // how many frames that run took
  friend bool operator==(const LevelProgress&, const LevelProgress&) = default;
};

// By level room name.
using Progress = std::map<std::string, LevelProgress, std::less<>>;

}  // namespace ritmo
