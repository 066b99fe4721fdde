// Work handed to a thread of its own, where the system has one to give. Under a limit on memory
// or on processes a new thread may fail to start; the work then runs on the thread that asks for
// its result, later but all the same, and nothing is left running or unjoined.
#pragma once

#include <future>
#include <system_error>
#include <type_traits>
#include <utility>

namespace ritmo {

template <class Job>
std::future<std::invoke_result_t<Job&>> run_aside(Job job) {
  try {
    // A copy goes to the thread, so that `job` is whole for the fallback if the thread fails.
    return std::async(std::launch::async, job);
  } catch (const std::system_error&) {
    return std::async(std::launch::deferred, std::move(job));
  }
}

}  // namespace ritmo
