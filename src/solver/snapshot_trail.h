// Copies of the world along the search's current path, so that a backtrack resumes from a copy
// instead of from the level's start. Of the last few depths one in every `kRecentEvery` is kept,
// since most backtracks go back only a little; further back, one depth in every `kSparseEvery`.
// A restore re-simulates the few frames from the copy before it, which costs less than copying
// a large world at every depth. Copies are pooled and assigned over, which reuses their storage;
// a trail started again for another search keeps its pool.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "runtime/world.h"

namespace ritmo {

class SnapshotTrail {
 public:
  static constexpr std::size_t kRecent = 48;
  static constexpr std::size_t kRecentEvery = 4;
  static constexpr std::size_t kSparseEvery = 64;

  // Starts a trail whose depth 0 is `root`, kept until the trail starts again. A trail holds
  // nothing before it starts.
  void start(const World& root);

  // Notes the world reached at `depth`, one deeper than any noted so far, keeping a copy when
  // the depth is one of those kept.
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
