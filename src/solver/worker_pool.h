// Work spread over threads: a list of tasks that the threads take in order, each thread the next
// task nobody has taken yet, so that the earliest tasks start first however the threads are timed.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

namespace ritmo {

// The threads that `tasks` tasks run on when `asked` for (0: one per core): at least one, and
// never more than there are tasks.
inline unsigned worker_count(unsigned asked, std::size_t tasks) {
  const unsigned n = asked == 0 ? std::max(1u, std::thread::hardware_concurrency()) : asked;
  return static_cast<unsigned>(std::min<std::size_t>(n, std::max<std::size_t>(tasks, 1)));
}

// Calls `work(task, worker)` once for each task from 0 to `tasks` - 1, on worker_count(threads,
// tasks) threads; `worker`, from 0 to that count - 1, tells the threads apart for state of their
// own. A single worker runs on the calling thread.
template <class Work>
void run_parallel(std::size_t tasks, unsigned threads, Work&& work) {
  std::atomic<std::size_t> next{0};
  const auto take_tasks = [&](unsigned worker) {
    for (std::size_t task; (task = next.fetch_add(1)) < tasks;) work(task, worker);
  };
  const unsigned workers = worker_count(threads, tasks);
  if (workers <= 1) return take_tasks(0);
  std::vector<std::thread> pool;
  pool.reserve(workers);
  for (unsigned w = 0; w < workers; ++w) pool.emplace_back(take_tasks, w);
  for (std::thread& t : pool) t.join();
}

}  // namespace ritmo
