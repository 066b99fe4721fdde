// The cores this process may run on: fewer than the machine has when it is pinned to some (a
// benchmark's taskset, a container's share), which is what sizing a set of workers should heed.
#pragma once

#include <sched.h>

#include <algorithm>
#include <cstddef>

namespace ritmo {

inline std::size_t usable_cores() {
  cpu_set_t cores;
  CPU_ZERO(&cores);
  if (sched_getaffinity(0, sizeof cores, &cores) != 0) return 1;
  return static_cast<std::size_t>(std::max(1, CPU_COUNT(&cores)));
}

}  // namespace ritmo
