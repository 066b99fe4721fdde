/*
 * Maps each depth to a pool slot or to kNone; slots given up by thinning or backtracking are
 * assigned over before the pool grows. After start, keep must be called for each depth in turn,
 * with forget_after first when the search backs up.
 */
#include "solver/snapshot_trail.h"

#include <cassert>

namespace ritmo {

void SnapshotTrail::start(const World& root) {
  if (pool_.empty())
    pool_.push_back(root);
  else
    pool_[0] = root;
  slot_of_depth_.assign(1, 0);
  free_.clear();
  // Slot 0 belongs to depth 0; descending order makes slot 1 the first taken.
  for (std::uint32_t s = static_cast<std::uint32_t>(pool_.size()); s-- > 1;) free_.push_back(s);
}

void SnapshotTrail::keep(std::size_t depth, const World& w) {
  assert(depth == slot_of_depth_.size());
  if (depth % kRecentEvery != 0) {
    slot_of_depth_.push_back(kNone);
    return;
  }
  std::uint32_t slot;
  if (free_.empty()) {
    slot = static_cast<std::uint32_t>(pool_.size());
    pool_.push_back(w);
  } else {
    slot = free_.back();
    free_.pop_back();
    pool_[slot] = w;
  }
  slot_of_depth_.push_back(slot);
  // Thins one depth as it leaves the recent range: at depth 112, depth 64 stays; at 116, depth 68
  // is released.
  if (depth > kRecent && (depth - kRecent) % kSparseEvery != 0) release(depth - kRecent);
}

void SnapshotTrail::release(std::size_t depth) {
  std::uint32_t& slot = slot_of_depth_[depth];
  if (slot == kNone) return;
  free_.push_back(slot);
  slot = kNone;
}

void SnapshotTrail::forget_after(std::size_t depth) {
  while (slot_of_depth_.size() > depth + 1) {
    release(slot_of_depth_.size() - 1);
    slot_of_depth_.pop_back();
  }
}

std::size_t SnapshotTrail::restore(std::size_t depth, World& out) const {
  assert(depth < slot_of_depth_.size());
  std::size_t d = depth;
  while (slot_of_depth_[d] == kNone) --d;  // depth 0 is always kept
  out = pool_[slot_of_depth_[d]];
  return d;
}

}  // namespace ritmo
