// The simulator's command line, run as the real binary, and its JSON output.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "run_binary.h"
#include "sim/json_lines.h"

namespace ritmo {
namespace {

// These constants are built from top to bottom and kStill reads kData, so kData has to stay above
// it. Both directory macros must be string literals, because the text after them is joined on at
// compile time.
const std::string kData = RITMO_TEST_DATA_DIR "/sim";
const std::string kStill = kData + "/still.tmj";
const std::string kSample = RITMO_ASSETS_DIR "/rooms/SAMPLE.tmj";

// Lists the keys in the order the Json type iterates them. The tests compare with lists such as
// frame, room, reloj, which are not alphabetical, so Json has to be a type that keeps the order of
// the text; one that sorts its keys would fail them.
std::vector<std::string> keys_of(const Json& object) {
  std::vector<std::string> keys;
  for (const auto& item : object.items()) keys.push_back(item.key());
  return keys;
}

// ---------------------------------------------------------------- the JSON writer

TEST(SimJsonLines, NumbersAreShortestRoundTripText) {
  // Plain notation is used unless the exponent form is shorter: 100000 takes six characters
  // against five for 1e+05, so it turns, while 123456 stays, as 1.23456e+05 is longer. Negative
  // zero loses its sign, and NaN and the infinities become null because JSON has no number for
  // them.
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {0, "0"},
      {-0.0, "0"},
      {3, "3"},
      {-19.5, "-19.5"},
      {412.5, "412.5"},
      {0.1, "0.1"},
      {0.1 + 0.2, "0.30000000000000004"},
      {123456789012, "123456789012"},
      {99999, "99999"},
      {-99999, "-99999"},
      {100000, "1e+05"},
      {-100000, "-1e+05"},
      {123456, "123456"},
      {12000000, "1.2e+07"},
      {65536.25, "65536.25"},
      {-0.5, "-0.5"},
      {1e21, "1e+21"},
      {1e-7, "1e-07"},
      {std::numeric_limits<double>::quiet_NaN(), "null"},
      {std::numeric_limits<double>::infinity(), "null"},
      {-std::numeric_limits<double>::infinity(), "null"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::string out;
    // The number is added to the end of the string, so each case starts from a new one.
    append_json_number(out, c.value);
    EXPECT_EQ(out, c.text);
    // The null written for the other values cannot be read back as a double: get<double>() would
    // throw. For finite values the equality is exact, and -0.0 passes because it compares equal to
    // 0.
    if (std::isfinite(c.value)) {
      EXPECT_EQ(Json::parse(out).get<double>(), c.value);
    }
  }
}

// Whole numbers take a faster path than other doubles: it must write exactly what the library's
// shortest form would, on both sides of where that form turns to an exponent.
TEST(SimJsonLines, WholeNumbersAreTheLibrarysShortestText) {
  std::string out;
  // Steps of 1 are exact in a double of this size, so v takes each whole number once. The range
  // crosses -100000 and 100000, the two values in it that turn to an exponent. Zero is reached as
  // -1 + 1, which is positive zero; for negative zero to_chars would write -0 where the writer
  // gives 0.
  for (double v = -150000; v <= 150000; ++v) {
    char expected[32];
    // to_chars writes no terminating null, so the end it returns bounds the text. 32 bytes are
    // enough, as the shortest form of a double takes at most 24.
    const auto end = std::to_chars(expected, expected + sizeof expected, v).ptr;
    // The string is reused for the whole range, so what the last value left must go first.
    out.clear();
    append_json_number(out, v);
    // Asserted, so that a broken fast path stops at the first wrong value instead of reporting up
    // to 300,001 of them.
    ASSERT_EQ(out, std::string(expected, end)) << v;
  }
}

TEST(SimJsonLines, StringsAreEscaped) {
  const struct {
    std::string text;
    const char* json;
  } cases[] = {
      {"NORMAL", R"("NORMAL")"},
      {"a\"b\\c", R"("a\"b\\c")"},
      {"line\nbreak\ttab\r", R"("line\nbreak\ttab\r")"},
      {std::string("\x01\x1f", 2), R"("\u0001\u001f")"},
      {"caf\xc3\xa9", "\"caf\xc3\xa9\""},
      {"plain then \"quoted\"", R"("plain then \"quoted\"")"},
      {"", R"("")"},
  };
  for (const auto& c : cases) {
    std::string out;
    append_json_string(out, c.text);
    EXPECT_EQ(out, c.json);
    // Reading back must give the original bytes, which also shows that the expected text is itself
    // valid JSON.
    EXPECT_EQ(Json::parse(out).get<std::string>(), c.text);
  }
}

TEST(SimJsonLines, WriterPlacesCommasAndColons) {
  JsonLine line;
  // The writer keeps its place between calls, so a chain may be broken over several statements. A
  // comma goes before a value or key that follows another in the same object or array, also after
  // a container has closed, but not between a key and its value.
  line.begin_object().key("a").integer(1).key("b").begin_array();
  line.begin_object().end_object().begin_array().end_array().null().boolean(false);
  line.end_array().key("c").begin_object().key("d").string("e").end_object().end_object();
  EXPECT_EQ(line.text(), R"({"a":1,"b":[{},[],null,false],"c":{"d":"e"}})");
  // Clearing must forget that values were written as well as drop the text; otherwise the next
  // array would open with a comma.
  line.clear();
  line.begin_array().number(1.5).end_array();
  EXPECT_EQ(line.text(), "[1.5]");
  // Keys quoted when the program is built read the same as keys quoted as they are written.
  line.clear();
  line.begin_object().key(JsonKey{"gravity_direction"}).integer(270).key(JsonKey{"a_b"});
  line.null().key("c").boolean(true).end_object();
  EXPECT_EQ(line.text(), R"({"gravity_direction":270,"a_b":null,"c":true})");
}

// ---------------------------------------------------------------- sim output

// The still room holds a sweeper and a resting guide, two kinds that stand where they are placed
// until something touches them, so every frame shows the same instances.
TEST(SimCli, PrintsOneLinePerFrameInTheFixedShape) {
  const Outcome run = run_ritmo({"sim", "--room", kStill, "--frames", "3", "--trace", "all"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  const std::vector<std::string> lines = lines_of(run.out);
  ASSERT_EQ(lines.size(), 3u);
  // Compared as text, so that key order, spacing and number form count and not just the values. A
  // bbox runs left, top, right, bottom: the guide at (320, 412.5) is 40 by 40 and ends at (360,
  // 452.5).
  EXPECT_EQ(lines[0],
            R"({"frame":1,"room":"still","reloj":0,)"
            R"("look":{"background_color":"#1e1e46","background_image":0},)"
            R"("events":[{"event":"room_start","room":"still"}],"instances":[)"
            R"({"id":1,"kind":"object185","x":100,"y":200,"hspeed":0,"vspeed":0,"gravity":0,)"
            R"("gravity_direction":270,"image":"object185","image_index":0,"tint":"#ffffff",)"
            R"("bbox":[100,200,140,920]},)"
            R"({"id":2,"kind":"object154","x":320,"y":412.5,"hspeed":0,"vspeed":0,"gravity":0,)"
            R"("gravity_direction":270,"image":"object154","image_index":0,"tint":"#ffffff",)"
            R"("bbox":[320,412.5,360,452.5]}]})");

  // The text of the first line is settled above; here each frame is parsed and held to the same
  // keys and to a guide that has not moved.
  const std::vector<Json> frames = frames_of(run);
  for (std::size_t i = 0; i < frames.size(); ++i) {
    SCOPED_TRACE(lines[i]);
    const Json& f = frames[i];
    EXPECT_EQ(keys_of(f),
              (std::vector<std::string>{"frame", "room", "reloj", "look", "events", "instances"}));
    // Frames are numbered from 1, the index from 0.
    EXPECT_EQ(f["frame"], i + 1);
    EXPECT_EQ(f["room"], "still");
    if (i > 0) {
      EXPECT_EQ(f["events"], Json::array());  // the room starts once, in frame 1
    }
    // Indexing a const Json array past its end is undefined, so the size is asserted before the
    // guide is taken from place 1.
    ASSERT_EQ(f["instances"].size(), 2u);
    const Json& guide = f["instances"][1];
    EXPECT_EQ(keys_of(guide), (std::vector<std::string>{"id", "kind", "x", "y", "hspeed", "vspeed",
                                                        "gravity", "gravity_direction", "image",
                                                        "image_index", "tint", "bbox"}));
    EXPECT_EQ(guide["x"], 320);
    EXPECT_EQ(guide["y"], 412.5);
  }
}

TEST(SimCli, TraceChoosesTheListedKinds) {
  // A known kind with no instance in the room gives an empty list and status 0. A name that is no
  // kind at all is a usage fault, covered by BadArgumentsFailWithOneLine.
  const struct {
    std::vector<std::string> trace;
    std::vector<std::string> kinds;
  } cases[] = {
      {{}, {}},  // by default the avatar's kinds only, and the still room has no avatar
      {{"--trace", "all"}, {"object185", "object154"}},
      {{"--trace", "object154"}, {"object154"}},
      {{"--trace", "object154,object185"}, {"object185", "object154"}},  // in id order
      {{"--trace", "NORMAL,O_MUERTE_01"}, {}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"sim", "--room", kStill, "--frames", "2"};
    // An empty trace adds no arguments at all, which is how the default is reached.
    args.insert(args.end(), c.trace.begin(), c.trace.end());
    const Outcome run = run_ritmo(args);
    ASSERT_EQ(run.status, 0) << run.err;
    for (const Json& frame : frames_of(run)) {
      std::vector<std::string> kinds;
      for (const Json& in : frame["instances"]) kinds.push_back(in["kind"]);
      EXPECT_EQ(kinds, c.kinds) << (c.trace.empty() ? "default" : c.trace[1]);
    }
  }
}

TEST(SimCli, FramesSetsTheLengthOfTheRun) {
  // The first row passes no option and gets the default of 300. A run of zero frames is allowed:
  // it prints nothing and succeeds.
  const struct {
    std::vector<std::string> frames;
    std::size_t lines;
  } cases[] = {{{}, 300}, {{"--frames", "0"}, 0}, {{"--frames", "7"}, 7}};
  for (const auto& c : cases) {
    std::vector<std::string> args = {"sim", "--room", kStill};
    args.insert(args.end(), c.frames.begin(), c.frames.end());
    const Outcome run = run_ritmo(args);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<Json> frames = frames_of(run);
    ASSERT_EQ(frames.size(), c.lines);
    // back() on an empty vector is undefined, so the zero-frame row skips this. In the other rows
    // the last frame's number equals the count, as numbering starts at 1.
    if (!frames.empty()) {
      EXPECT_EQ(frames.back()["frame"], c.lines);
    }
  }
}

TEST(SimCli, StartsARoomOfTheFolderByNameWithInputAndSeed) {
  // The seed is 2^64 - 1, the largest that fits 64 bits; one more is refused in
  // BadArgumentsFailWithOneLine. The room is sought by name in the --rooms folder, while --room
  // takes the path of a file.
  const Outcome run = run_ritmo({"sim", "--start", "still", "--rooms", kData, "--frames", "12",
                                 "--input", kData + "/taps.txt", "--seed", "18446744073709551615"});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<Json> frames = frames_of(run);
  ASSERT_EQ(frames.size(), 12u);
  EXPECT_EQ(frames[0]["events"], Json::parse(R"([{"event":"room_start","room":"still"}])"));
  EXPECT_EQ(frames[0]["room"], "still");
}

TEST(SimCli, RunsTheSampleRoom) {
  const Outcome run = run_ritmo({"sim", "--room", kSample, "--frames", "30"});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<Json> frames = frames_of(run);
  ASSERT_EQ(frames.size(), 30u);
  // The first event alone is compared, which leaves the sample room free to have others in its
  // first frame.
  EXPECT_EQ(frames[0]["events"][0], Json::parse(R"({"event":"room_start","room":"SAMPLE"})"));
}

// The sweeper of the still room carries the global keys: Ctrl quits, Backspace leaves for
// MENU_01, Delete restarts the game from MENU_01.
TEST(SimCli, QuittingEndsTheRunAfterItsFrame) {
  // Ten frames are asked for and two come out: the quit falls in the second frame, whose line is
  // still printed. The status stays 0 because quitting is no fault.
  const Outcome run =
      run_ritmo({"sim", "--room", kStill, "--frames", "10", "--input", kData + "/quit.txt"});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<Json> frames = frames_of(run);
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[1]["events"], Json::parse(R"([{"event":"quit"}])"));
}

TEST(SimCli, ARoomThatCannotBeFoundStopsTheRun) {
  // The room change asked for in frame 2 is carried out in frame 3, where the lookup fails. That
  // is why two lines are printed and the message names frame 3.
  const Outcome run = run_ritmo({"sim", "--room", kStill, "--rooms", kData, "--frames", "10",
                                 "--input", kData + "/back_to_menu.txt"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(lines_of(run.out).size(), 2u);  // the frames before the fault are printed
  // The reason after the last colon is left open; the count below still holds the message to one
  // line.
  EXPECT_TRUE(run.err.starts_with("ritmo sim: frame 3: cannot go to room 'MENU_01': ")) << run.err;
  EXPECT_EQ(lines_of(run.err).size(), 1u);
}

TEST(SimCli, TheRoomFileIsFoundAgainByName) {
  // The stand-in is named MENU_01 and the folder has no rooms: only the file itself can serve
  // the restart.
  const Outcome run =
      run_ritmo({"sim", "--room", kData + "/menu_stand_in.tmj", "--rooms", "/nonexistent",
                 "--frames", "4", "--input", kData + "/restart_game.txt"});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<Json> frames = frames_of(run);
  ASSERT_EQ(frames.size(), 4u);
  // The restart is reported in the frame that asks for it and carried out in the next, so
  // game_restart and room_start stand on different lines.
  EXPECT_EQ(frames[1]["events"], Json::parse(R"([{"event":"game_restart"}])"));
  EXPECT_EQ(frames[2]["events"], Json::parse(R"([{"event":"room_start","room":"MENU_01"}])"));
  EXPECT_EQ(frames[2]["frame"], 3);  // frames go on counting across room starts
  EXPECT_EQ(frames[3]["events"], Json::array());
}

// Every usage fault: exit status 2, nothing on standard output, one line on standard error.
TEST(SimCli, BadArgumentsFailWithOneLine) {
  const std::string missing_room = kData + "/no_such_room.tmj";
  // Ends the message of the two rows that start a room with a line break in its name, one through
  // sim and one through play: both commands answer such a name alike.
  const std::string not_plain =
      " (a room name must not contain '/', '\\', '..' or control characters)";
  // Quoted text is cut after 100 characters and ends in an ellipsis. The row that uses this passes
  // 100,000 characters, and the name comes out shortened both in the quotes and in the path.
  const std::string a100(100, 'A');
  const struct {
    std::vector<std::string> args;
    std::string message;  // the whole line, or its start when it ends in "..."
  } cases[] = {
      {{"sim", "--room", kStill, "--start", "still"},
       "ritmo sim: give exactly one of --room FILE and --start ROOM"},
      {{"sim"}, "ritmo sim: give exactly one of --room FILE and --start ROOM"},
      {{"sim", "--room", kStill, "--trace", "NOPE"}, "ritmo sim: --trace: unknown kind 'NOPE'"},
      {{"sim", "--room", kStill, "--trace", "object154,,NORMAL"},
       "ritmo sim: --trace: empty kind name in 'object154,,NORMAL'"},
      {{"sim", "--room", kStill, "--frames", "-1"},
       "ritmo sim: --frames must be a whole number, not '-1'"},
      {{"sim", "--room", kStill, "--frames", "1e3"},
       "ritmo sim: --frames must be a whole number, not '1e3'"},
      {{"sim", "--room", kStill, "--seed", "18446744073709551616"},
       "ritmo sim: --seed must be a whole number below 2^64, not '18446744073709551616'"},
      {{"sim", "--room", kStill, "--seed", "0x10"},
       "ritmo sim: --seed must be a whole number below 2^64, not '0x10'"},
      {{"sim", "--room", kStill, "--input", kData + "/unknown_key.txt"},
       kData +
           "/unknown_key.txt:2: unknown key 'Space' (expected Up, Down, Left, Right, Backspace, "
           "Ctrl or Delete)"},
      {{"sim", "--room", kStill, "--input", kData + "/no_such_input.txt"},
       kData + "/no_such_input.txt: cannot read: No such file or directory"},
      {{"sim", "--room", kStill, "--input", kData}, kData + ": cannot read: Is a directory"},
      {{"sim", "--room", missing_room}, missing_room + "..."},
      {{"sim", "--room", kData + "/unknown_kind.tmj"}, kData + "/unknown_kind.tmj..."},
      {{"sim", "--start", "nowhere", "--rooms", kData},
       "ritmo sim: cannot start room 'nowhere': ..."},
      {{"sim", "--room"}, "ritmo: ..."},
      {{"sim", "--room", kStill, "--bogus"}, "ritmo: ..."},
      {{"dance"}, "ritmo: ..."},
      {{}, "ritmo: no display available (..."},
      {{"play"}, "ritmo: no display available (..."},
      // What the command line gives is echoed by the one quoting rule.
      {{"sim", "--start", "A\nB"},
       "ritmo sim: cannot start room 'A\\x0aB': the game has no room 'A\\x0aB'" + not_plain},
      {{"play", "--start", "A\nB"},
       "ritmo: cannot start room 'A\\x0aB': the game has no room 'A\\x0aB'" + not_plain},
      {{"sim", "--start", a100 + std::string(99'900, 'A')},
       "ritmo sim: cannot start room '" + a100 + "\u2026': " RITMO_ASSETS_DIR "/rooms/" + a100 +
           "\u2026.tmj: cannot read: File name too long"},
      {{"sim", "--room", kStill, "--frames", "\x1b[2J"},
       "ritmo sim: --frames must be a whole number, not '\\x1b[2J'"},
      {{"sim", "--room", kStill, "--seed", "7\xff\xfe"},
       "ritmo sim: --seed must be a whole number below 2^64, not '7\\xff\\xfe'"},
      {{"sim", "--room", kStill, "--trace", "NORMAL,\u202eDRAWN"},
       "ritmo sim: --trace: unknown kind '\\u{202e}DRAWN'"},
      {{"sim", "--room", kStill, "--input", kData + "/no\nscript.txt"},
       kData + "/no\\x0ascript.txt: cannot read: No such file or directory"},
      {{"check", kData + "/no\nroom.tmj"},
       kData + "/no\\x0aroom.tmj: cannot read: No such file or directory"},
      {{"\x1b[2Jdance"}, "ritmo: The following argument was not expected: \\x1b[2Jdance"},
      // Playing is the default, with its options or without: both get as far as the display.
      {{"--start", "LIFE"}, "ritmo: no display available (..."},
      {{"play", "--start", "LIFE"}, "ritmo: no display available (..."},
      {{"--start", "LIFE", "sim", "--room", kStill},
       "ritmo: --start is an option of play, not of sim"},
  };
  for (const auto& c : cases) expect_refused_with(c.args, c.message);
}

// Output that cannot be written ends the command at once with status 2 and one line. The long run
// leaves for a missing room after frame 100000 and would say so: a command that went on working
// after its output was lost reports that instead.
TEST(SimCli, OutputThatCannotBeWrittenEndsTheCommand) {
  const std::string late = kData + "/back_to_menu_late.txt";
  const std::vector<std::string> long_run = {"sim",      "--room", kStill,    "--rooms", kData,
                                             "--frames", "200000", "--input", late};
  // The good file comes first, so the verdict that gets lost is an ok line. Going on would add an
  // error line for the second file and break the exact comparison below.
  const std::vector<std::string> check = {"check", kStill, kData + "/unknown_kind.tmj"};
  // The messages end in the system's own text for the error. For GonePipe the command has to
  // outlive the failed write: SIGPIPE left at its default would kill it before it could print its
  // line or return 2.
  const struct {
    std::vector<std::string> args;
    Sink out;
    std::string message;
  } cases[] = {
      {long_run, Sink::Full, "ritmo sim: cannot write standard output: No space left on device"},
      {long_run, Sink::Closed, "ritmo sim: cannot write standard output: Bad file descriptor"},
      {long_run, Sink::GonePipe, "ritmo sim: cannot write standard output: Broken pipe"},
      {{"sim", "--room", kStill, "--frames", "1"},
       Sink::Full,  // lost in the final flush
       "ritmo sim: cannot write standard output: No space left on device"},
      // The first verdict is lost: the second file is never read.
      {check, Sink::Full, "ritmo check: cannot write standard output: No space left on device"},
      {check, Sink::Closed, "ritmo check: cannot write standard output: Bad file descriptor"},
      {{"--help"}, Sink::Full, "ritmo: cannot write standard output: No space left on device"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.message);
    const Outcome run = run_ritmo(c.args, c.out);
    EXPECT_EQ(run.status, 2);
    // Compared whole, with its line break, so a second line fails the case.
    EXPECT_EQ(run.err, c.message + "\n");
  }
}

// ---------------------------------------------------------------- check

TEST(SimCliCheck, ReportsEveryFileAndFailsOnAnyBadOne) {
  const std::string bad = kData + "/unknown_kind.tmj";
  // Verdicts on good files go to standard output and errors to standard error. One bad file is
  // enough for status 2, and a bad file given twice is reported twice. A list without files is
  // itself a fault, with one line.
  const struct {
    std::vector<std::string> files;
    int status;
    std::string out;
    std::size_t error_lines;
  } cases[] = {
      {{kStill}, 0, kStill + ": ok\n", 0},
      {{kStill, kSample}, 0, kStill + ": ok\n" + kSample + ": ok\n", 0},
      {{bad}, 2, "", 1},
      {{bad, kStill, bad}, 2, kStill + ": ok\n", 2},  // goes on after a bad file
      {{}, 2, "", 1},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"check"};
    args.insert(args.end(), c.files.begin(), c.files.end());
    const Outcome run = run_ritmo(args);
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_EQ(run.out, c.out);
    const std::vector<std::string> errors = lines_of(run.err);
    ASSERT_EQ(errors.size(), c.error_lines) << run.err;
    // An error line must begin with the file it concerns; with no files given there is none to
    // name, so the command names itself.
    for (const std::string& e : errors)
      EXPECT_TRUE(e.starts_with(c.files.empty() ? "ritmo check: " : bad + ":")) << e;
  }
}

}  // namespace
}  // namespace ritmo
