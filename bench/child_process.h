// The game's own binary run as a user runs it, for the figures of what a user waits for: a
// child process held to a chosen number of cores, its standard output discarded and its
// standard error read back.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

namespace ritmo::bench {

// The game built beside this program; empty when it cannot be found.
std::string game_binary();

// The last `count` of the cores this process may run on (the first ones take most of the
// machine's interrupts); fewer when it may not run on that many.
std::vector<int> last_cores(int count);

class ChildProcess {
 public:
  // Starts argv[0] with `argv`, the environment plus `extra_env` ("NAME=value"), on `cores`.
  ChildProcess(const std::vector<std::string>& argv, const std::vector<std::string>& extra_env,
               const std::vector<int>& cores);
  ~ChildProcess();  // ends the child if it still runs
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Why it could not start; empty when it did.
  const std::string& error() const { return error_; }
  // Reads its standard error until `text` has appeared, it ends, or `seconds` have passed;
  // whether `text` appeared.
  bool read_until(std::string_view text, double seconds);
  // Reads its standard error to the end and waits for it: its exit status, -1 when it did not
  // exit by itself.
  int wait();
  // Everything it has written to standard error so far.
  const std::string& said() const { return said_; }

 private:
  bool read_some(int timeout_ms);
  pid_t pid_ = -1;
  int from_child_ = -1;
  std::string said_, error_;
};

}  // namespace ritmo::bench
