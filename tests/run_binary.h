// Runs the real `ritmo` binary and reads what it printed, for end-to-end tests.
#pragma once

#include <sys/types.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace ritmo {

using Json = nlohmann::ordered_json;

struct Outcome {
  int status = -1;
  std::string out, err;
};

std::string slurp(const std::string& path);
// Waits for the child `pid`: its exit status, or -1 when it did not exit by itself.
int exit_status_of(pid_t pid);
// A new empty folder of this test's own, named after `prefix`, ending in '/': no other test, run
// beside this one or in another checkout, can be given the same. It goes when the process ends.
std::string fresh_dir(const std::string& prefix);
// The same, made in `where` and left there.
std::string made_dir(const std::string& where);
// Where a standard stream of the binary goes. Outcome holds what it printed only for a File.
enum class Sink {
  File,
  Full,      // /dev/full: every write fails with ENOSPC
  Closed,    // no such descriptor: EBADF
  GonePipe,  // a pipe whose reader has gone, with SIGPIPE ignored as a shell's trap can: EPIPE
};

// Runs without a display, whatever the environment has.
Outcome run_ritmo(const std::vector<std::string>& args, Sink out = Sink::File,
                  Sink err = Sink::File);
// The same for any program: a path, or a name looked up on the PATH.
Outcome run_program(std::string program, const std::vector<std::string>& args,
                    Sink out = Sink::File, Sink err = Sink::File);
// Runs the binary and expects it refused: exit status 2, nothing on standard output, and one
// line on standard error that begins with `message`.
void expect_refused_in_one_line(const std::vector<std::string>& args, const std::string& message);
// The same, with the line to the letter: exactly `line` and its newline, where "..." in `line`
// stands for some text that the case does not pin down (a system's wording, a long path).
void expect_refused_with(const std::vector<std::string>& args, const std::string& line);
// What a folder holds, sorted, every entry below it by its path from there: "name/" a folder,
// "name|" a FIFO, "name -> target" a symlink, "name" anything else.
std::vector<std::string> listing(const std::string& dir);
std::vector<std::string> lines_of(const std::string& text);
// The simulator's output, one JSON object per frame.
std::vector<Json> frames_of(const Outcome& run);

}  // namespace ritmo
