// Copies of the world along the search's current path, so that a backtrack resumes from a copy
// instead of from the level's start. The last few depths are all kept, since most backtracks
// go back only a little; further back, one depth in every `sparse_every`, and a restore there
// re-simulates the few frames in between. Copies are pooled and assigned over, which reuses
// their storage and costs a fraction of a step.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "runtime/world.h"

namespace ritmo {

class SnapshotTrail {
 public:
  static constexpr std::size_t kRecent = 48;
  static constexpr std::size_t kSparseEvery = 16;

  // Depth 0 is `root`, kept for the trail's whole life.
  explicit SnapshotTrail(const World& root);

  // Keeps the world reached at `depth`, one deeper than any kept so far.
  void keep(std::size_t depth, const World& w);
  // Drops every copy deeper than `depth`.
  void forget_after(std::size_t depth);
  // Copies into `out` the deepest kept world at or above `depth` and returns its depth.
  std::size_t restore(std::size_t depth, World& out) const;

 private:
  static constexpr std::uint32_t kNone = 0xffffffffu;
  void release(std::size_t depth);

  std::vector<World> pool_;
  std::vector<std::uint32_t> free_;
  std::vector<std::uint32_t> slot_of_depth_;
};

}  // namespace ritmo
