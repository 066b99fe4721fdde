// The solver's worker pool: how many threads a task list gets, and that every task runs once,
// with each worker's own state touched by one thread alone.
#include "solver/worker_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace ritmo {
namespace {

// Pins the worker counts as a table, then uses worker_count as the upper bound for the worker
// numbers that run_parallel hands to its tasks, and last checks the serial case. The tasks record
// their runs in captured locals that are read once run_parallel has returned, so the tests count
// on every task being finished by then.
TEST(WorkerPool, CountsAsManyWorkersAsAskedButNoMoreThanTasks) {
  struct Case {
    unsigned asked;
    std::size_t tasks;
    unsigned workers;
  };
  // An empty list still counts one worker: 4 asked for 0 tasks gives 1, not 0.
  const Case cases[] = {
      {1, 10, 1}, {4, 10, 4}, {4, 2, 2}, {4, 1, 1}, {4, 0, 1}, {1024, 3, 3},
  };
  for (const Case& c : cases)
    EXPECT_EQ(worker_count(c.asked, c.tasks), c.workers) << c.asked << " for " << c.tasks;

  // hardware_concurrency may return 0 when the number of cores is unknown, and the expected count
  // is then 1.
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  EXPECT_EQ(worker_count(0, 100000), cores) << "0 asks for one worker per core";
  EXPECT_EQ(worker_count(0, 1), 1u);
}

TEST(WorkerPool, RunsEveryTaskOnceWithEachWorkerOnOneThread) {
  for (const unsigned threads : {0u, 1u, 3u, 16u}) {
    for (const std::size_t tasks :
         {std::size_t{0}, std::size_t{1}, std::size_t{7}, std::size_t{500}}) {
      // Atomic, so that a task run twice on two threads at once still counts as 2.
      std::vector<std::atomic<int>> runs(tasks);
      std::mutex mutex;
      std::map<unsigned, std::thread::id> thread_of;
      bool shared_worker = false;
      run_parallel(tasks, threads, [&](std::size_t task, unsigned worker) {
        runs[task] += 1;
        const std::lock_guard lock(mutex);
        // emplace keeps the thread of a worker's first task; later tasks get that entry back and
        // compare themselves with it.
        const auto [at, fresh] = thread_of.emplace(worker, std::this_thread::get_id());
        if (!fresh && at->second != std::this_thread::get_id()) shared_worker = true;
      });
      const std::string label =
          std::to_string(tasks) + " tasks on " + std::to_string(threads) + " threads";
      for (std::size_t t = 0; t < tasks; ++t)
        EXPECT_EQ(runs[t].load(), 1) << label << ", task " << t;
      EXPECT_FALSE(shared_worker) << label;
      for (const auto& entry : thread_of)
        EXPECT_LT(entry.first, worker_count(threads, tasks)) << label;
    }
  }
}

TEST(WorkerPool, OneWorkerRunsTheTasksInOrderOnTheCallingThread) {
  std::vector<std::size_t> order;
  bool elsewhere = false;
  const std::thread::id caller = std::this_thread::get_id();
  // The tasks write to a plain vector and bool without a lock, which holds only while one thread
  // runs them all.
  run_parallel(5, 1, [&](std::size_t task, unsigned) {
    order.push_back(task);
    elsewhere |= std::this_thread::get_id() != caller;
  });
  EXPECT_EQ(order, (std::vector<std::size_t>{0, 1, 2, 3, 4}));
  EXPECT_FALSE(elsewhere);
}

}  // namespace
}  // namespace ritmo
