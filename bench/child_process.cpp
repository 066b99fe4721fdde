/*
 * Spawns a program with its standard error on a pipe and gathers what it writes there. The
 * constructor starts it, read_until and wait both pull text through read_some into one growing
 * buffer, and the destructor ends a child nobody has waited for. A pid of -1 means there is no
 * child to signal or reap, which is the state after a failed start and after wait.
 */
#include "child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>

extern char** environ;

namespace ritmo::bench {

std::string game_binary() {
  std::error_code fault;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", fault);
  if (fault) return "";
  const std::string game = (self.parent_path() / "ritmo").string();
  return access(game.c_str(), X_OK) == 0 ? game : "";
}

std::vector<int> last_cores(int count) {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  std::vector<int> cores;
  if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return cores;
  // Walks down from the highest core and inserts at the front, so the result ascends: with cores 0
  // to 3 allowed and a count of 2 it is {2, 3}.
  for (int cpu = CPU_SETSIZE - 1; cpu >= 0 && static_cast<int>(cores.size()) < count; --cpu)
    if (CPU_ISSET(cpu, &allowed)) cores.insert(cores.begin(), cpu);
  return cores;
}

namespace {

// The child takes the affinity of the thread that starts it; this thread's own is put back.
class HeldToCores {
 public:
  explicit HeldToCores(const std::vector<int>& cores) {
    held_ = sched_getaffinity(0, sizeof before_, &before_) == 0;
    cpu_set_t wanted;
    CPU_ZERO(&wanted);
    for (int cpu : cores) CPU_SET(cpu, &wanted);
    // An empty core list makes an empty mask, which the kernel refuses, so held_ ends up false and
    // nothing is started.
    held_ = held_ && sched_setaffinity(0, sizeof wanted, &wanted) == 0;
  }
  ~HeldToCores() {
    if (held_) sched_setaffinity(0, sizeof before_, &before_);
  }
  HeldToCores(const HeldToCores&) = delete;
  HeldToCores& operator=(const HeldToCores&) = delete;
  bool held() const { return held_; }

 private:
  cpu_set_t before_{};
  bool held_ = false;
};

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& argv,
                           const std::vector<std::string>& extra_env,
                           const std::vector<int>& cores) {
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) {
    error_ = "no pipe";
    return;
  }
  std::vector<std::string> env_text = extra_env;
  for (char** e = environ; *e; ++e) env_text.emplace_back(*e);
  std::vector<char*> env, args;
  // Pointers are taken only once env_text has stopped growing, since growth can move the strings.
  for (std::string& e : env_text) env.push_back(e.data());
  env.push_back(nullptr);
  std::vector<std::string> arg_text = argv;
  for (std::string& a : arg_text) args.push_back(a.data());
  args.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], 2);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addclose(&actions, pipe_fds[0]);
  const HeldToCores held(cores);
  const int spawned =
      held.held() ? posix_spawn(&pid_, args[0], &actions, nullptr, args.data(), env.data()) : -1;
  posix_spawn_file_actions_destroy(&actions);
  // While this process held a write end open, reading would never report the end of the child's
  // output.
  close(pipe_fds[1]);
  from_child_ = pipe_fds[0];
  if (spawned != 0) {
    pid_ = -1;
    error_ = held.held() ? "cannot start " + argv[0] : "cannot hold the child to its cores";
  }
}

ChildProcess::~ChildProcess() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  if (from_child_ >= 0) close(from_child_);
}

bool ChildProcess::read_some(int timeout_ms) {
  pollfd ready{from_child_, POLLIN, 0};
  // A timeout returns true, meaning carry on; false is kept for end of stream or a failed read.
  if (poll(&ready, 1, timeout_ms) <= 0) return true;
  char buffer[4096];
  const ssize_t n = read(from_child_, buffer, sizeof buffer);
  if (n <= 0) return false;
  said_.append(buffer, static_cast<std::size_t>(n));
  return true;
}

bool ChildProcess::read_until(std::string_view text, double seconds) {
  if (pid_ <= 0) return false;
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  // The whole text is searched each time, so a marker split across two reads is found. Waiting in
  // 100 ms slices keeps the deadline checked while the child is silent.
  while (said_.find(text) == std::string::npos && std::chrono::steady_clock::now() < until)
    if (!read_some(100)) break;
  return said_.find(text) != std::string::npos;
}

int ChildProcess::wait() {
  if (pid_ <= 0) return -1;
  // Drained before waitpid, because a child blocked on a full pipe would never exit.
  while (read_some(1000)) {
  }
  int status = 0;
  waitpid(pid_, &status, 0);
  // Keeps the destructor from signalling a pid already reaped.
  pid_ = -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace ritmo::bench
