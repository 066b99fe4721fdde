/*
 * Starts a program in a forked child, sends its output to files in a scratch folder, and turns
 * what comes back into values a test can compare. The parent makes the folder and the argument
 * array, the child points descriptors 1 and 2 at their sinks and execs, and the parent waits
 * before it reads the files. The two refusal checks are built on that run, and the line and frame
 * readers split up what it captured. The scratch folders share one root per process, made on first
 * use.
 */
#include "run_binary.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace ritmo {

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

int exit_status_of(pid_t pid) {
  int status = 0;
  // A failed fork hands in -1, which waitpid would take as "any child", so it is turned away
  // first. A child killed by a signal also gives -1.
  if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) return WEXITSTATUS(status);
  return -1;
}

std::string made_dir(const std::string& where) {
  // mkdtemp needs the six X's at the end and overwrites them in place, so the string holds the
  // real name afterwards.
  std::string pattern = where + "XXXXXX";
  if (!mkdtemp(pattern.data())) ADD_FAILURE() << "mkdtemp " << pattern << ": " << strerror(errno);
  return pattern + "/";
}

namespace {

// One folder for everything a test process writes, removed when it ends: only by the process
// that made it, not by a child that was forked to die.
class ScratchRoot {
 public:
  ScratchRoot() : owner_(getpid()), path_(made_dir(testing::TempDir() + "ritmo_tests_")) {}
  ~ScratchRoot() {
    std::error_code ignored;
    // The error_code overload reports failure without throwing, which matters inside a destructor.
    if (getpid() == owner_) std::filesystem::remove_all(path_, ignored);
  }
  const std::string& path() const { return path_; }

 private:
  pid_t owner_;
  std::string path_;
};

}  // namespace

std::string fresh_dir(const std::string& prefix) {
  static const ScratchRoot root;
  return made_dir(root.path() + prefix);
}

namespace {

// In the child: gives descriptor `fd` its sink; a Closed one is closed by the caller once every
// other is in place, so that no open(2) takes its number.
void aim(int fd, Sink sink, const std::string& file) {
  int source = -1;
  switch (sink) {
    case Sink::File:
      source = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      break;
    case Sink::Full:
      source = open("/dev/full", O_WRONLY);
      break;
    case Sink::GonePipe: {
      int ends[2];
      if (pipe(ends) != 0) _exit(127);
      close(ends[0]);
      source = ends[1];
      signal(SIGPIPE, SIG_IGN);  // kept across exec
      break;
    }
    case Sink::Closed:
      return;
  }
  if (source < 0 || dup2(source, fd) < 0) _exit(127);
  // If `fd` was already free, open can return that very number; dup2 then changes nothing, and
  // closing `source` would lose the sink.
  if (source != fd) close(source);
}

}  // namespace

void expect_refused_in_one_line(const std::vector<std::string>& args, const std::string& message) {
  SCOPED_TRACE(args.back());
  const Outcome run = run_ritmo(args);
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  // rfind with position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(run.err.rfind(message, 0), 0u) << run.err;
  EXPECT_EQ(lines_of(run.err).size(), 1u) << run.err;
}

void expect_refused_with(const std::vector<std::string>& args, const std::string& line) {
  std::string shown;
  for (const std::string& a : args) shown += a + " ";
  SCOPED_TRACE(shown);
  const Outcome run = run_ritmo(args);
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  // Must stop here on failure: with empty output, the size() - 1 below would wrap around.
  ASSERT_TRUE(run.err.ends_with('\n')) << run.err;
  const std::string said = run.err.substr(0, run.err.size() - 1);
  EXPECT_EQ(said.find('\n'), std::string::npos) << run.err;
  // Only the first "..." is a gap; a later one is matched literally.
  const std::size_t gap = line.find("...");
  if (gap == std::string::npos) {
    EXPECT_EQ(said, line);
    return;
  }
  const std::string before = line.substr(0, gap), after = line.substr(gap + 3);
  // The strict size test makes the gap at least one character and keeps the two ends from
  // overlapping: "ab...bc" does not match "abc".
  EXPECT_TRUE(said.size() > before.size() + after.size() && said.starts_with(before) &&
              said.ends_with(after))
      << said;
}

Outcome run_ritmo(const std::vector<std::string>& args, Sink out_sink, Sink err_sink) {
  return run_program(RITMO_BINARY, args, out_sink, err_sink);
}

// Runs the program with its output in files, so that neither stream can fill up and stall it.
Outcome run_program(std::string program, const std::vector<std::string>& args, Sink out_sink,
                    Sink err_sink) {
  const std::string dir = fresh_dir("run_");
  const std::string out_path = dir + "out";
  const std::string err_path = dir + "err";
  std::vector<char*> argv;
  argv.push_back(program.data());
  // execvp wants writable char pointers; `copies` is not resized once argv points into it.
  std::vector<std::string> copies = args;
  for (std::string& a : copies) argv.push_back(a.data());
  argv.push_back(nullptr);

  const pid_t pid = fork();
  if (pid == 0) {
    aim(1, out_sink, out_path);
    aim(2, err_sink, err_path);
    if (out_sink == Sink::Closed) close(1);
    if (err_sink == Sink::Closed) close(2);
    // Never a window: a test that starts the game by mistake must not open one on a desktop.
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    execvp(argv[0], argv.data());
    // Reached only when exec failed. _exit skips the static destructors and exit handlers
    // inherited from the test process.
    _exit(127);
  }
  Outcome run;
  run.status = exit_status_of(pid);
  // For a sink other than File no file was created, and slurp returns an empty string.
  run.out = slurp(out_path);
  run.err = slurp(err_path);
  unlink(out_path.c_str());
  unlink(err_path.c_str());
  return run;
}

std::vector<std::string> listing(const std::string& dir) {
  std::vector<std::string> found;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
    using std::filesystem::file_type;
    std::string name = entry.path().lexically_relative(dir).string();
    // symlink_status does not follow the link, so a link to a folder is listed as a link.
    const file_type type = entry.symlink_status().type();
    if (type == file_type::symlink)
      name += " -> " + std::filesystem::read_symlink(entry.path()).string();
    else if (type == file_type::directory)
      name += "/";
    else if (type == file_type::fifo)
      name += "|";
    found.push_back(name);
  }
  // Directory iteration has no specified order.
  std::sort(found.begin(), found.end());
  return found;
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  // A final newline adds no empty line: "a\nb\n" and "a\nb" both give two.
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::vector<Json> frames_of(const Outcome& run) {
  std::vector<Json> frames;
  // parse throws on a line that is not valid JSON, a blank one included.
  for (const std::string& line : lines_of(run.out)) frames.push_back(Json::parse(line));
  return frames;
}

}  // namespace ritmo
