// Hostile room files through the real binary: `ritmo check` and `ritmo sim` must refuse each with
// one exact line and exit status 2, never crash, hang or run out of memory.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "run_binary.h"
#include "text/file_text.h"

namespace ritmo {
namespace {

const std::string kHostile = RITMO_TEST_DATA_DIR "/hostile";

std::string map_with(const std::string& objects, const std::string& extra = "") {
  return R"({"type":"map","width":32,"height":18,"tilewidth":40,"tileheight":40,)" + extra +
         R"("layers":[{"type":"objectgroup","name":"level","objects":[)" + objects + "]}]}";
}
std::string one_object(const std::string& fields) {
  return map_with("{" + fields + "}");
}
std::string repeated(const std::string& item, std::size_t times, const std::string& between = "") {
  std::string text;
  text.reserve((item.size() + between.size()) * times);
  for (std::size_t i = 0; i < times; ++i) {
    if (i > 0) text += between;
    text += item;
  }
  return text;
}

// Written at test time, so that the large ones never sit in the repository.
std::string scratch_file(const std::string& name, const std::string& text) {
  const std::string path = fresh_dir("hostile_") + name + ".tmj";
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

struct HostileRoom {
  const char* what;
  std::string text;   // written to a scratch file; empty when `file` is given
  std::string file;   // a kept regression file
  std::string fault;  // the message after "FILE: "
};

std::vector<HostileRoom> hostile_rooms() {
  // Far past the JSON string limit, and still short of the most a file may hold.
  const std::string huge_string(60'000'000, 'a');
  return {
      {"not JSON", "a room, honestly", "",
       "not JSON: at byte 1: parse error at line 1, column 1: syntax error while parsing value - "
       "invalid literal; last read: 'a'"},
      {"JSON that is not a map", "[1,2,3]", "",
       "not a Tiled map: the top-level value is not an object"},
      {"an object that is not a map", R"({"name":"LIFE"})", "",
       "not a Tiled map: 'width' is missing"},
      {"a file cut short after a key",
       one_object(R"("id":1,"type":"NORMAL","x":0,"y":0)").substr(0, 160), "",
       "not JSON: at byte 161: parse error at line 1, column 161: syntax error while parsing "
       "value - unexpected end of input; expected '[', '{', or a literal"},
      {"two objects with one id",
       map_with(R"({"id":7,"type":"NORMAL","x":0,"y":0},{"id":7,"type":"NORMAL","x":0,"y":0})"), "",
       "layer 'level', object #2: id 7 is taken by layer 'level', object #1"},
      {"an unknown kind", one_object(R"("id":7,"type":"O_PISO_99","x":0,"y":0)"), "",
       "object 7: unknown kind 'O_PISO_99'"},
      {"a missing x", one_object(R"("id":7,"type":"NORMAL","y":0)"), "",
       "object 7: 'x' is missing"},
      {"a missing y", one_object(R"("id":7,"type":"NORMAL","x":0)"), "",
       "object 7: 'y' is missing"},
      {"a missing type", one_object(R"("id":7,"x":0,"y":0)"), "",
       "object 7: no kind ('type' and 'class' are missing or empty)"},
      {"x a string", one_object(R"("id":7,"type":"NORMAL","x":"0","y":0)"), "",
       "object 7: 'x' must be a number"},
      {"y null", one_object(R"("id":7,"type":"NORMAL","x":0,"y":null)"), "",
       "object 7: 'y' must be a number"},
      {"type a number", one_object(R"("id":7,"type":12,"x":0,"y":0)"), "",
       "object 7: 'type' must be a string"},
      {"NaN, which JSON does not have", one_object(R"("id":7,"type":"NORMAL","x":NaN,"y":0)"), "",
       "not JSON: at byte 155: parse error at line 1, column 155: syntax error while parsing value "
       "- invalid literal; last read: '\"x\":N'"},
      {"Infinity, which JSON does not have",
       one_object(R"("id":7,"type":"NORMAL","x":0,"y":-Infinity)"), "",
       "not JSON: at byte 162: parse error at line 1, column 162: syntax error while parsing value "
       "- invalid number; expected digit after '-'; last read: '-I'"},
      {"x beyond a double", one_object(R"("id":7,"type":"NORMAL","x":1e999,"y":0)"), "",
       "object 7: 'x' is not a finite number"},
      // Finite, but a room so wide would overflow the engine's contact grid.
      {"x of 1e308", one_object(R"("id":7,"type":"NORMAL","x":1e308,"y":0)"), "",
       "object 7: 'x' is more than 2147483647 pixels from 0"},
      {"y of -1e308", one_object(R"("id":7,"type":"NORMAL","x":0,"y":-1e308)"), "",
       "object 7: 'y' is more than 2147483647 pixels from 0"},
      {"objects 2e308 apart, which once crashed the simulator", "",
       kHostile + "/far_apart_objects.tmj", "object 1: 'x' is more than 2147483647 pixels from 0"},
      {"just past the limit", one_object(R"("id":7,"type":"NORMAL","x":2147483647.5,"y":0)"), "",
       "object 7: 'x' is more than 2147483647 pixels from 0"},
      {"a tile object whose top is past the limit",
       one_object(R"("id":7,"type":"NORMAL","x":0,"y":0,"gid":1,"height":3e9)"), "",
       "object 7: 'y' - 'height' is more than 2147483647 pixels from 0"},
      // Objects are counted before any is read, so empty ones will do.
      {"200,001 objects", map_with(repeated("{}", 200'001, ",")), "", "more than 200000 objects"},
      {"a property of the wrong type",
       map_with("", R"("properties":[{"name":"background_image","type":"int","value":"2"}],)"), "",
       "property 'background_image' must be an int from -1 to 3"},
      {"a string of 60 MB",
       map_with("", R"("properties":[{"name":"note","value":")" + huge_string + R"("}],)"), "",
       "a JSON string longer than 1 MiB"},
      {"a string of 60 MB that never ends", R"({"name":")" + huge_string, "",
       "a JSON string longer than 1 MiB"},
      {"100,000 nested arrays", std::string(100'000, '['), "", "JSON nested deeper than 64 levels"},
      // Names from the file are quoted with their control characters escaped and cut when long:
      // one line of UTF-8, and no way to drive the terminal or turn the line around.
      {"control characters in a kind", "", kHostile + "/control_characters_in_kind.tmj",
       R"(object 1: unknown kind 'NORMAL\x1b[2J\x00')"},
      {"a line break in a layer name",
       R"({"type":"map","width":1,"height":1,"tilewidth":1,"tileheight":1,)"
       R"("layers":[{"type":"objectgroup","name":"a\nb","objects":[7]}]})",
       "", R"(layer 'a\x0ab', object #1: not an object)"},
      {"a right-to-left override and a C1 control in a kind",
       one_object(R"("id":7,"type":"AB\u202eCD\u0085E","x":0,"y":0)"), "",
       R"(object 7: unknown kind 'AB\u{202e}CD\u{85}E')"},
      // The JSON library's excerpt of where it stopped is the file's bytes.
      {"bytes that are not UTF-8 in a string",
       one_object(R"("id":7,"type":"NORMAL","name":")"
                  "\xff\xfe"
                  R"(","x":0,"y":0)"),
       "",
       "not JSON: at byte 159: parse error at line 1, column 159: syntax error while parsing value "
       R"(- invalid string: ill-formed UTF-8 byte; last read: '"\xff')"},
      {"a kind name of 400,000 characters",
       one_object(R"("id":7,"type":")" + std::string(400'000, 'K') + R"(","x":0,"y":0)"), "",
       "object 7: unknown kind '" + std::string(100, 'K') + "\u2026'"},
  };
}

TEST(HostileRooms, CheckAndSimRefuseEachWithOneExactLine) {
  for (const HostileRoom& c : hostile_rooms()) {
    SCOPED_TRACE(c.what);
    const std::string file = c.file.empty() ? scratch_file("room", c.text) : c.file;
    const std::string expected = file + ": " + c.fault + "\n";
    const Outcome check = run_ritmo({"check", file});
    EXPECT_EQ(check.status, 2);
    EXPECT_EQ(check.out, "");
    EXPECT_EQ(check.err, expected);
    const Outcome sim = run_ritmo({"sim", "--room", file, "--frames", "1"});
    EXPECT_EQ(sim.status, 2);
    EXPECT_EQ(sim.out, "");
    EXPECT_EQ(sim.err, expected);
    if (c.file.empty()) unlink(file.c_str());
  }
}

// A file of `size` bytes that takes no room on the disk: it reads as zeros.
std::string sparse_file(const std::string& dir, const std::string& name, off_t size) {
  const std::string path = dir + name;
  std::ofstream(path, std::ios::binary).flush();
  if (truncate(path.c_str(), size) != 0) ADD_FAILURE() << "truncate " << path;
  return path;
}

std::string fifo(const std::string& dir) {
  const std::string path = dir + "fifo.tmj";
  if (mkfifo(path.c_str(), 0600) != 0) ADD_FAILURE() << "mkfifo " << path;
  return path;
}

// Files whose size alone is the fault, or that would never end or never begin: each is refused
// in one line before it can fill the memory or stall the command.
TEST(HostileRooms, FilesWithoutBoundsAreRefusedWithOneLine) {
  const std::string dir = fresh_dir("unbounded_");
  const auto cap = static_cast<off_t>(kMaxFileBytes);
  const std::string too_large =
      "cannot read: larger than 64 MiB, the most a file of the game may hold";
  const std::string empty =
      "not JSON: at byte 1: parse error at line 1, column 1: syntax error while parsing value - "
      "unexpected end of input; expected '[', '{', or a literal";
  struct Unbounded {
    const char* what;
    std::string file;
    std::string fault;
  };
  std::vector<Unbounded> cases = {
      {"a sparse file of 30 GB", sparse_file(dir, "huge.tmj", off_t{30} << 30), too_large},
      {"one byte more than a file may hold", sparse_file(dir, "over.tmj", cap + 1), too_large},
      // Zeros end the text for the JSON parser, as at the end of an empty file.
      {"exactly as much as a file may hold", sparse_file(dir, "cap.tmj", cap), empty},
      {"a device without end", "/dev/zero", too_large},
      {"a FIFO that no one writes", fifo(dir), empty},
  };
  // It says it is empty and reads on for gigabytes; not every system has it.
  if (access("/proc/self/pagemap", R_OK) == 0)
    cases.push_back({"a file under /proc that says it is empty", "/proc/self/pagemap", too_large});
  for (const Unbounded& c : cases) {
    SCOPED_TRACE(c.what);
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"check", c.file},
          std::vector<std::string>{"sim", "--room", c.file, "--frames", "1"}}) {
      const Outcome run = run_ritmo(args);
      EXPECT_EQ(run.status, 2);
      EXPECT_EQ(run.out, "");
      EXPECT_EQ(run.err, c.file + ": " + c.fault + "\n");
    }
  }
  std::filesystem::remove_all(dir);
}

TEST(HostileRooms, RoomsAtTheLimitsLoadAndRun) {
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"objects at both ends of the readable range",
       map_with(R"({"id":1,"type":"O_PISO_01","x":2147483647,"y":-2147483647},)"
                R"({"id":2,"type":"O_PISO_01","x":-2147483647,"y":2147483647},)"
                R"({"id":3,"type":"NORMAL","x":0,"y":0})")},
      {"a tile object brought back into range by its height",
       one_object(R"("id":1,"type":"NORMAL","x":0,"y":4e9,"gid":1,"height":3e9)")},
      // Six bytes of text for each byte of the string: the longest text a string that fits
      // can have.
      {"a string of 1 MiB written as escapes",
       map_with("", R"("properties":[{"name":"note","value":")" + repeated("\\u0041", 1 << 20) +
                        R"("}],)")},
      {"64 levels of nesting in a property",
       map_with("", R"("properties":[{"name":"note","value":)" + std::string(61, '[') +
                        std::string(61, ']') + "}],")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string file = scratch_file("limit", c.text);
    const Outcome check = run_ritmo({"check", file});
    EXPECT_EQ(check.status, 0) << check.err;
    EXPECT_EQ(check.out, file + ": ok\n");
    const Outcome sim = run_ritmo({"sim", "--room", file, "--frames", "2"});
    EXPECT_EQ(sim.status, 0) << sim.err;
    EXPECT_EQ(lines_of(sim.out).size(), 2u);
    unlink(file.c_str());
  }
}

TEST(HostileRooms, InputScriptNamesAreQuotedWithControlCharactersEscaped) {
  const std::string script = kHostile + "/control_characters_in_input.txt";
  const Outcome sim = run_ritmo(
      {"sim", "--room", RITMO_TEST_DATA_DIR "/sim/still.tmj", "--input", script, "--frames", "1"});
  EXPECT_EQ(sim.status, 2);
  EXPECT_EQ(sim.out, "");
  EXPECT_EQ(sim.err, script + R"(:2: unknown key '\x00\x1b[2J' (expected Up, Down, Left, Right, )"
                              "Backspace, Ctrl or Delete)\n");
}

// The most memory that `ritmo check FILE` ever held, in bytes.
double peak_bytes_of_check(const std::string& file) {
  const pid_t pid = fork();
  if (pid == 0) {
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    execl(RITMO_BINARY, RITMO_BINARY, "check", file.c_str(), nullptr);
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (pid < 0 || wait4(pid, &status, 0, &usage) != pid) return -1;
  return static_cast<double>(usage.ru_maxrss) * 1024;
}

// GCC says so with a macro, clang through __has_feature.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RITMO_ADDRESS_SANITIZER
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(RITMO_ADDRESS_SANITIZER)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

// Objects as Tiled writes them, each with its own id, as a room must give them.
std::string tiled_objects(std::size_t count) {
  std::string objects;
  for (std::size_t id = 1; id <= count; ++id) {
    if (id > 1) objects += ',';
    objects += R"({"height":40,"id":)" + std::to_string(id) +
               R"(,"name":"","rotation":0,"type":"O_PISO_01","visible":true,"width":40,)"
               R"("x":1200,"y":600})";
  }
  return map_with(objects);
}

// The reader holds the text once and the document built from it; what that costs grows with the
// file's size alone, whatever the file holds. Measured as the growth of the peak over that of a
// tiny room, so that the figures are the reader's own. A forked child starts out holding what
// its parent holds, so no text is kept here while the binary runs.
TEST(HostileRooms, ReaderMemoryStaysWithinAMultipleOfTheFileSize) {
  if (kSanitized) GTEST_SKIP() << "sanitizers keep freed memory back and pad every block";
  const struct {
    const char* what;
    std::string (*text)();
    double bound;  // peak growth over the file's size
  } cases[] = {
      {"a valid room of 50,000 objects", [] { return tiled_objects(50'000); }, 20},
      {"200,001 objects", [] { return tiled_objects(200'001); }, 20},
      {"a string of 60 MB", [] { return R"({"name":")" + std::string(60'000'000, 'a') + R"("})"; },
       20},
      // The document's worst case: each "{}," is three bytes of text for a 64-byte block and a
      // 16-byte slot, which its array holds up to three times over while it grows: 37 times.
      {"3,000,000 empty objects", [] { return map_with(repeated("{}", 3'000'000, ",")); }, 40},
  };
  const double baseline = peak_bytes_of_check(scratch_file("tiny", tiled_objects(1)));
  ASSERT_GT(baseline, 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::size_t size = 0;
    std::string file;
    {
      const std::string text = c.text();
      size = text.size();
      file = scratch_file("large", text);
    }
    const double growth = (peak_bytes_of_check(file) - baseline) / static_cast<double>(size);
    std::cout << c.what << ": " << growth << " times the file's size\n";
    EXPECT_LT(growth, c.bound);
    unlink(file.c_str());
  }
}

// Runs the binary with at most `bytes` of address space; standard output is dropped.
Outcome run_with_memory_limit(const std::vector<std::string>& args, rlim_t bytes) {
  const std::string err_path = fresh_dir("memory_limit_") + "err";
  const pid_t pid = fork();
  if (pid == 0) {
    const rlimit limit{bytes, bytes};
    const int null = open("/dev/null", O_WRONLY);
    const int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (setrlimit(RLIMIT_AS, &limit) != 0 || null < 0 || err < 0) _exit(127);
    dup2(null, 1);
    dup2(err, 2);
    std::vector<char*> argv{const_cast<char*>(RITMO_BINARY)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  Outcome run;
  run.status = exit_status_of(pid);
  run.err = slurp(err_path);
  std::filesystem::remove_all(std::filesystem::path(err_path).parent_path());
  return run;
}

// A room within every limit of the reader can still hold more than the machine gives: 40 MB of
// numbers is a document of some 500 MB. The command ends with one line, not an abort; freeing
// what was built must not itself need memory.
TEST(HostileRooms, RunningOutOfMemoryEndsTheCommandWithOneLine) {
  if (kSanitized) GTEST_SKIP() << "the sanitizers reserve more address space than the limit";
  constexpr rlim_t kLimit = rlim_t{256} << 20;
  const std::string numbers = map_with(
      "", R"("properties":[{"name":"note","value":[)" + repeated("0", 20'000'000, ",") + "]}],");
  const std::string large = scratch_file("numbers", numbers);
  const std::string small = RITMO_TEST_DATA_DIR "/sim/still.tmj";
  const struct {
    std::vector<std::string> args;
    int status;
    std::string err;
  } cases[] = {
      {{"check", small}, 0, ""},  // the limit leaves room for the command itself
      {{"check", large}, 2, "ritmo: out of memory\n"},
      {{"sim", "--room", large, "--frames", "1"}, 2, "ritmo: out of memory\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args[1]);
    const Outcome run = run_with_memory_limit(c.args, kLimit);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.err, c.err);
  }
  unlink(large.c_str());
}

}  // namespace
}  // namespace ritmo
