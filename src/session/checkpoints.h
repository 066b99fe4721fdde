// The checkpoints of a practice run: snapshots of the world, the newest last. A snapshot of a
// large level holds every instance of it, so only the newest kMaxCheckpoints are kept.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "runtime/world.h"

namespace ritmo {

// A snapshot of the largest level, PENTAKILL with 22 thousand instances, takes 5.8 MB of heap
// (bench/snapshot_bench.cpp measures it): 16 of them stay under 100 MB.
inline constexpr std::size_t kMaxCheckpoints = 16;

// Where a checkpoint stands in its run, for the front ends' markers.
struct CheckpointMark {
  std::uint64_t run_frame;  // the run's frame it was taken in, from 1
  double scrolled;          // how far the level had scrolled by then, in pixels
  friend bool operator==(const CheckpointMark&, const CheckpointMark&) = default;
};

struct Checkpoint {
  World world;
  CheckpointMark mark;
};

class Checkpoints {
 public:
  // Drops the oldest one when there are kMaxCheckpoints already.
  void place(const World& world, CheckpointMark mark);
  bool remove_last();
  void clear() { kept_.clear(); }
  bool empty() const { return kept_.empty(); }
  const Checkpoint& last() const { return kept_.back(); }
  std::vector<CheckpointMark> marks() const;

 private:
  std::deque<Checkpoint> kept_;
};

}  // namespace ritmo
