/*
 * Keeps world snapshots in a deque, dropping the oldest from the front when full.
 */
#include "session/checkpoints.h"

namespace ritmo {

void Checkpoints::place(const World& world, CheckpointMark mark) {
  if (kept_.size() == kMaxCheckpoints) kept_.pop_front();
  kept_.push_back({world, mark});
  // The copy forgets its events; the world passed in keeps its own.
  kept_.back().world.forget_events();
}

bool Checkpoints::remove_last() {
  if (kept_.empty()) return false;
  kept_.pop_back();
  return true;
}

std::vector<CheckpointMark> Checkpoints::marks() const {
  std::vector<CheckpointMark> out;
  out.reserve(kept_.size());
  for (const Checkpoint& c : kept_) out.push_back(c.mark);
  return out;
}

}  // namespace ritmo
