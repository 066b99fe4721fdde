// A room built from a level source names the source line of each object: the reader keeps it
// beside the editor's other properties, and `ritmo check`, its warnings and `ritmo solve` name it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "game/game_rules.h"
#include "rooms/room_reader.h"
#include "run_binary.h"

namespace ritmo {
namespace {

using nlohmann::json;

// One entry of a test map before it becomes JSON. Its place in the vector matters, because map_of
// numbers the objects from 1 in that order.
struct Object {
  const char* kind;
  double x, y;
  std::string source;  // empty: no `source` property
};

// A level of the cube on a floor running to its end; `extra` goes after it, ids in order.
std::vector<Object> level_with(const std::vector<Object>& extra, double end = 6000) {
  // These four fixed entries take ids 1 to 4, which makes NEXT_LEVEL_FINAL object 4, the id the
  // level end test looks for. Putting another entry before it breaks that expectation.
  std::vector<Object> objects = {{"reinicio", 0, 0, ""},
                                 {"TELEP_NORMAL", 320, 560, "levels/T.level:4"},
                                 {"change_teleport", 320, 560, "levels/T.level:4"},
                                 {"NEXT_LEVEL_FINAL", end, 0, "levels/T.level:9"}};
  // Floor pieces stand 160 apart and run 1280 pixels past the end. With the default end of 6000, x
  // goes from 0 to 7200, which is 46 pieces with ids 5 to 50.
  for (double x = 0; x < end + 1280; x += 160) objects.push_back({"O_PISO_01", x, 600, ""});
  // Extras go last, so the first one is object 51 at the default end; a larger end adds floor
  // pieces and shifts that id.
  objects.insert(objects.end(), extra.begin(), extra.end());
  return objects;
}

// Builds the map JSON with one object layer, in the shape the room reader is given. Tests may
// alter the result before writing it out, and they reach the objects through layers[0].
json map_of(const std::vector<Object>& objects) {
  json list = json::array();
  long long id = 1;
  for (const Object& o : objects) {
    json object = {{"id", id++}, {"type", o.kind}, {"x", o.x}, {"y", o.y}};
    // An empty source leaves the whole property list out, so such an object has no `properties`
    // key at all.
    if (!o.source.empty())
      object["properties"] = {{{"name", "source"}, {"type", "string"}, {"value", o.source}}};
    list.push_back(object);
  }
  // 18 rows of 40 pixels give 720, the view height quoted in the warnings. The 200 columns cover
  // 8000 pixels, and tests with a far level end place objects well beyond that.
  return {{"type", "map"},
          {"width", 200},
          {"height", 18},
          {"tilewidth", 40},
          {"tileheight", 40},
          {"properties", {{{"name", "level"}, {"type", "bool"}, {"value", true}}}},
          {"layers", {{{"type", "objectgroup"}, {"name", "all"}, {"objects", list}}}}};
}

std::string room_file(const std::string& name, const json& map) {
  const std::string path = fresh_dir("source_lines_") + name + ".tmj";
  // The stream is a temporary, destroyed at the end of this statement, so the text is flushed and
  // closed before another process opens the path.
  std::ofstream(path) << map.dump();
  return path;
}

// Works in memory through parse_room, without the binary. Malformed properties must not make the
// room fail: it still loads, with an empty source.
TEST(SourceLines, TheReaderKeepsTheSourceAndPassesOverEveryOtherProperty) {
  const struct {
    const char* what;
    json properties;
    std::string source;
  } cases[] = {
      {"the source alone",
       {{{"name", "source"}, {"type", "string"}, {"value", "levels/A:3"}}},
       "levels/A:3"},
      {"among properties of the editor's",
       {{{"name", "note"}, {"type", "string"}, {"value", "x"}},
        {{"name", "source"}, {"type", "string"}, {"value", "levels/A:4"}},
        {{"name", "weight"}, {"type", "float"}, {"value", 2.5}}},
       "levels/A:4"},
      {"a source that is no string", {{{"name", "source"}, {"type", "int"}, {"value", 7}}}, ""},
      {"a list that is not one", json("source"), ""},
      {"an entry that is not an object", {3, nullptr}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The map holds a single object with no source, so placements[0] is that object and the case's
    // property list is the only one present.
    json map = map_of({{"O_PICO_02", 400, 560, ""}});
    map["layers"][0]["objects"][0]["properties"] = c.properties;
    const RoomRead read = parse_room(map.dump(), "a.tmj", "A", game_rules());
    ASSERT_TRUE(read.room) << read.error;
    EXPECT_EQ(read.room->placements[0].source, c.source);
  }
}

TEST(SourceLines, CheckNamesTheSourceLineOfABadObject) {
  json map = map_of(level_with({{"O_PICO_02", 900, 560, "levels/T.level:12"}}));
  // back() is the spike, since level_with puts the extras at the end; only its type is spoiled,
  // and its source line stays.
  map["layers"][0]["objects"].back()["type"] = "NO_SUCH_KIND";
  const std::string file = room_file("T", map);
  expect_refused_in_one_line({"check", file}, file + ": levels/T.level:12: object ");
  // The prefix checked above stops at "object ", so a second run looks for the fault itself. The
  // id between the two is left unchecked.
  const Outcome run = run_ritmo({"check", file});
  EXPECT_NE(run.err.find(": unknown kind 'NO_SUCH_KIND'"), std::string::npos) << run.err;
}

// Lays hazards 40 pixels apart from x on, each with the same source. A row of 30 from 1000 has its
// last spike at 2160 and spans 30 * 40 = 1200 pixels, the length the warning reports.
std::vector<Object> spikes(double x, int count, double y = 560, const char* source = "") {
  std::vector<Object> row;
  for (int i = 0; i < count; ++i) row.push_back({"O_PICO_02", x + 40 * i, y, source});
  return row;
}

template <class... Parts>
std::vector<Object> joined(Parts... parts) {
  // The comma fold below appends the parts from left to right, so ids follow the argument order.
  // Each part must be a vector, hence the explicit one around a single ship.
  std::vector<Object> all;
  (all.insert(all.end(), parts.begin(), parts.end()), ...);
  return all;
}

// Each warning from the smallest room that shows it, and the room just short of it that does
// not; places are the source line when the object has one, else its id and position.
TEST(SourceLines, WarningsNameTheirPlaceAndFault) {
  // The objects after the level's own, by their ids.
  const std::string first = "object " + std::to_string(level_with({}).size() + 1);
  // level_with({}) holds 50 objects, so these names are object 51 and object 52. They fit only
  // cases that keep the default end.
  const std::string second = "object " + std::to_string(level_with({}).size() + 2);
  // The cases sit on both sides of a limit: 29 spikes pass and 30 warn, while 40 pass once a ship
  // portal comes before them. Some cases also hold an object that must stay silent, such as the
  // floor piece at y -40 or the third portal at 1100.
  const struct {
    const char* what;
    std::vector<Object> objects;
    std::vector<std::string> warnings;  // after "FILE: "
  } cases[] = {
      {"a good level", level_with({}), {}},
      {"29 spikes in a row, and a ship over 40",
       level_with(joined(spikes(1000, 29), std::vector<Object>{{"O_NAVESITA", 2400, 480, ""}},
                         spikes(2800, 40))),
       {}},
      {"30 spikes in a row",
       level_with(spikes(1000, 30, 560, "levels/T.level:20")),
       {"levels/T.level:20: " + first +
        ": warning: 30 hazards (O_PICO_02 first) in a row without a break, 1200 pixels: no jump "
        "clears that"}},
      {"above and below the view",
       level_with({{"O_PICO_02", 900, -40, ""},
                   {"O_PICO_02", 950, 720, "levels/T.level:31"},
                   {"O_PISO_01", 1000, -40, ""}}),
       {first + " at 900,-40: warning: O_PICO_02 lies wholly above the view (0 to 720 pixels "
                "down), where the avatar never is",
        "levels/T.level:31: " + second +
            ": warning: O_PICO_02 lies wholly below the view (0 to 720 "
            "pixels down), where the avatar never is"}},
      {"overlapping portals",
       level_with({{"O_NAVESITA", 900, 400, "levels/T.level:40"},
                   {"O_NORMALSITO", 920, 440, "levels/T.level:41"},
                   {"O_NAVESITA", 1100, 400, ""}}),
       {"levels/T.level:41: " + second + ": warning: portal O_NORMALSITO overlaps O_NAVESITA " +
        "(levels/T.level:40: " + first + "): the avatar meets both at once"}},
      {"behind the avatar, and past the level end",
       level_with({{"O_PICO_02", 200, 560, ""}, {"O_NAVESITA", 6100, 400, "levels/T.level:50"}}),
       {first + " at 200,560: warning: O_PICO_02 lies behind the avatar from the start: the "
                "scroll carries it away",
        "levels/T.level:50: " + second +
            ": warning: O_NAVESITA lies past the level end: the level is "
            "over before it comes"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string file = room_file("T", map_of(c.objects));
    const Outcome run = run_ritmo({"check", "--warnings", file});
    EXPECT_EQ(run.status, 0) << run.err;
    // Warnings do not fail the check: the file is still reported ok first, with status 0.
    // Comparing whole line lists also catches an extra, missing or reordered warning.
    std::vector<std::string> expected = {file + ": ok"};
    for (const std::string& w : c.warnings) expected.push_back(file + ": " + w);
    EXPECT_EQ(lines_of(run.out), expected);
    EXPECT_EQ(run.err, "");
  }
}

// The level end against the track: LIFE_SONG starts a track of about 94 s, which at the base
// speed of 15 pixels a frame the avatar meets 42000 pixels in.
TEST(SourceLines, ALevelEndFarFromTheTracksEndIsWarnedOf) {
  // 42000 / 15 is 2800 frames, about 30 a second over 94 s. At that rate an end at 30000 comes
  // after about 67 s and one at 90000 after about 200 s, so too early and too late are both
  // covered.
  const struct {
    double end;
    bool warned;
  } cases[] = {{42000, false}, {30000, true}, {90000, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.end);
    const std::string file = room_file("T", map_of(level_with({{"LIFE_SONG", 48, 8, ""}}, c.end)));
    const Outcome run = run_ritmo({"check", "--warnings", file});
    EXPECT_EQ(run.status, 0);
    // The text stops before the time, which is therefore not pinned down.
    const std::string said = file +
                             ": levels/T.level:9: object 4: warning: the level end "
                             "reaches the avatar at ";
    EXPECT_EQ(run.out.find(said) != std::string::npos, c.warned) << run.out;
  }
  // The end matches the track here, and the music directory does not exist. That must give a
  // warning about the track and still status 0.
  const std::string file = room_file("T", map_of(level_with({{"LIFE_SONG", 48, 8, ""}}, 42000)));
  const Outcome run = run_ritmo({"check", "--warnings", "--music", "/no/such/music", file});
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.out.find(file + ": its track: warning: /no/such/music/"), std::string::npos)
      << run.out;
}

// With no way past a row of spikes, the solver's failure names the row's source line; so does a
// stored script that dies on it.
TEST(SourceLines, SolveNamesTheSourceLineOfWhatTheRunDiedOn) {
  const std::string file =
      room_file("T", map_of(level_with(spikes(1200, 30, 560, "levels/T.level:20"))));
  // The script holds just a comment, so the avatar runs into the spikes without any input.
  const std::string idle = file + ".txt";
  std::ofstream(idle) << "# no input\n";
  const struct {
    std::vector<std::string> args;
    std::string said;
  } cases[] = {
      {{"solve", file}, ", died; there then: levels/T.level:20: object "},
      {{"solve", file, "--script", idle}, "; there then: levels/T.level:20: object "},
  };
  for (const auto& c : cases) {
    // The argument count tells the cases apart in a failure: 2 for the search, 4 for the stored
    // script.
    SCOPED_TRACE(c.args.size());
    const Outcome run = run_ritmo(c.args);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
    EXPECT_EQ(lines_of(run.err).size(), 1u) << run.err;
  }
}

// Every object of a shipped level that names a source line names a statement of its level's
// source: a line that is neither blank nor a comment.
TEST(SourceLines, EveryShippedObjectNamesAStatementOfItsSource) {
  for (const char* level : {"LIFE", "ESPECTRE", "MEGALOVANIA"}) {
    SCOPED_TRACE(level);
    const RoomRead read =
        read_room_file(std::string(RITMO_ASSETS_DIR "/rooms/") + level + ".tmj", game_rules());
    ASSERT_TRUE(read.room) << read.error;
    std::vector<std::string> lines;
    std::istringstream source(slurp(std::string(RITMO_ASSETS_DIR "/levels/") + level + ".level"));
    for (std::string line; std::getline(source, line);) lines.push_back(line);
    const std::string prefix = std::string("levels/") + level + ".level:";
    std::size_t named = 0;
    for (const Placement& p : read.room->placements) {
      if (p.source.empty()) continue;
      ++named;
      // rfind with position 0 tests whether the text starts with the prefix. It has to hold before
      // the rest is cut off and read as a number.
      ASSERT_EQ(p.source.rfind(prefix, 0), 0u) << p.source;
      const std::size_t line = std::stoul(p.source.substr(prefix.size()));
      // Source lines count from 1. A 0 would wrap around in line - 1 and index far outside the
      // vector, so both bounds stop the test first.
      ASSERT_GE(line, 1u);
      ASSERT_LE(line, lines.size());
      const std::string& text = lines[line - 1];
      const std::size_t first = text.find_first_not_of(" \t");
      EXPECT_TRUE(first != std::string::npos && text[first] != '#')
          << p.source << " names '" << text << "'";
    }
    // Without this, a room whose objects name no source would pass, as the loop would skip them.
    // More than a tenth must name one.
    EXPECT_GT(named, read.room->placements.size() / 10);
  }
}

struct Shell {
  int status = -1;
  std::string output;
};

// Runs the tool from the directory above the assets and gathers both output streams in one log.
// The arguments go into the shell command as they are, so callers quote paths themselves.
Shell levels_tool(const std::string& args) {
  const std::string log = fresh_dir("levels_tool_") + "log";
  const std::string command =
      "cd '" RITMO_ASSETS_DIR "/..' && python3 tools/levels.py " + args + " >'" + log + "' 2>&1";
  const int raw = std::system(command.c_str());
  // system() returns a wait status, not an exit code. The code can be read only after a normal
  // exit; a failed start or a death by signal gives -1.
  return {raw != -1 && WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, slurp(log)};
}

// `command -v` exits with 0 only when the shell finds the program; the tests that need the tool
// skip themselves otherwise.
bool has_python() {
  return std::system("command -v python3 >/dev/null 2>&1") == 0;
}

// The level tool shows the game's warnings, by source line, and says in one line when it has no
// game to ask.
TEST(SourceLines, TheLevelToolPrintsTheGamesWarnings) {
  if (!has_python()) GTEST_SKIP() << "python3 is not installed";
  const Shell run = levels_tool("--check --warnings --ritmo '" RITMO_BINARY "'");
  EXPECT_EQ(run.status, 0) << run.output;
  // This place belongs to a shipped level, so adding lines or objects ahead of it there means
  // updating the text here.
  const std::string warning =
      "assets/rooms/LVL_09_ROOM.tmj: levels/LVL_09_ROOM.level:71: object 118";
  const std::vector<std::string> lines = lines_of(run.output);
  ASSERT_EQ(lines.size(), 2u) << run.output;
  for (const std::string& line : lines) EXPECT_EQ(line.rfind(warning, 0), 0u) << line;

  const Shell missing = levels_tool("--check --warnings --ritmo /no/such/ritmo");
  EXPECT_EQ(missing.status, 2);
  EXPECT_EQ(missing.output, "levels.py: --ritmo /no/such/ritmo: no such program\n");
}

// The timeline lists each obstacle by its line, with what the form there asks of the player.
TEST(SourceLines, TheTimelineSaysWhatEachObstacleAsks) {
  if (!has_python()) GTEST_SKIP() << "python3 is not installed";
  const Shell run = levels_tool("--timeline LIFE");
  ASSERT_EQ(run.status, 0) << run.output;
  // Each text is searched for on its own, so their order in the output is not checked. The line
  // numbers are those of the LIFE level source and move when it is edited.
  for (const char* said :
       {"spikes (line 32): jump, pressed on 3:1", "object188 x2 (line 31): pass under or over",
        "pad (line 43): nothing: the pad throws the avatar", "spikes x3 (line 44): jump",
        "gap x3 (line 40): jump, pressed on 6:1", ": steer the ship past",
        "press (line 70): a hold of 14 frames of Up"})
    EXPECT_NE(run.output.find(said), std::string::npos) << said;
}

}  // namespace
}  // namespace ritmo
