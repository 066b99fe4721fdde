// The nodes the search has reached, shared by its workers.
//
// The search is split into tasks numbered in the order a single depth-first search would take
// them. A node remembers the lowest task that reached it, and a task skips a node only when a
// task at or before it got there first: every such node either fails, or leads to a solution
// that an earlier task will report. So the answer does not depend on how the workers are timed
// and equals the answer of one worker.
#pragma once

#include <array>
#include <cstdint>
#include <mutex>
#include <unordered_map>

namespace ritmo {

class VisitedNodes {
 public:
  // True when `task` should skip the node with this key; otherwise records the task there.
  bool skip(std::uint64_t key, std::uint32_t task);
  std::size_t size() const;

 private:
  struct Shard {
    mutable std::mutex mutex;
    std::unordered_map<std::uint64_t, std::uint32_t> first_task;
  };
  std::array<Shard, 64> shards_;
};

}  // namespace ritmo
