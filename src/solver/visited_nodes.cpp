/*
 * Spreads node keys over separately locked shards, so workers wait for each other only within one
 * shard.
 */
#include "solver/visited_nodes.h"

namespace ritmo {

bool VisitedNodes::skip(std::uint64_t key, std::uint32_t task) {
  Shard& shard = shards_[key % shards_.size()];
  const std::lock_guard<std::mutex> lock(shard.mutex);
  const auto [at, inserted] = shard.first_task.try_emplace(key, task);
  if (inserted) return false;
  if (at->second <= task) return true;
  // If task 7 came first and task 3 follows, 3 replaces it and searches again.
  at->second = task;
  return false;
}

std::size_t VisitedNodes::size() const {
  std::size_t n = 0;
  for (const Shard& shard : shards_) {
    const std::lock_guard<std::mutex> lock(shard.mutex);
    n += shard.first_task.size();
  }
  return n;
}

}  // namespace ritmo
