// The level rules that `ritmo check` holds level rooms to: a level controller, a level end, and a
// spawn token that reaches every start marker.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/game_rules.h"
#include "game/level_rooms.h"
#include "kinds/kinds.h"
#include "kinds/roles.h"
#include "rooms/room_reader.h"
#include "run_binary.h"

namespace ritmo {
namespace {

// A placement without its object id: room_of() derives the id from the position in the list, so
// reordering a list changes the ids that the expected messages quote.
struct Put {
  Kind kind;
  double x, y;
};

// A level as small as the rules allow: the controller, the level end far to the right, and the
// cube's marker with its token on it. Object ids follow the order of the placements.
const std::vector<Put> kGoodLevel = {
    {Kind::reinicio, 0, 0},
    {Kind::TELEP_NORMAL, 320, 560},
    {Kind::change_teleport, 320, 560},
    {Kind::NEXT_LEVEL_FINAL, 4000, 0},
};

// Ids count from 1 in list order, so "object 2" in a message is the second placement. The default
// name is the one that kNoController and kNoEnd quote.
RoomLayout room_of(const std::vector<Put>& puts, std::string name = "LIFE") {
  RoomLayout room;
  room.name = std::move(name);
  long long source_id = 1;
  for (const Put& p : puts) room.placements.push_back({id(p.kind), p.x, p.y, source_id++});
  return room;
}

// Dropping a kind moves the later ids down by one. Without the token the marker keeps id 2, as the
// token came after it, which is why that case expects no_token(2).
std::vector<Put> without(Kind kind) {
  std::vector<Put> puts;
  for (const Put& p : kGoodLevel)
    if (p.kind != kind) puts.push_back(p);
  return puts;
}

// The token moves but keeps its place in the list, so the marker at (320, 560) is object 2 in each
// of these rooms.
std::vector<Put> with_token_at(double x, double y) {
  return {{Kind::reinicio, 0, 0},
          {Kind::TELEP_NORMAL, 320, 560},
          {Kind::change_teleport, x, y},
          {Kind::NEXT_LEVEL_FINAL, 4000, 0}};
}

// Compared character for character, with the room name 'LIFE' written in. The command test below
// reuses it for a file whose `room` property is LIFE.
const std::string kNoController =
    "level room 'LIFE' has no reinicio (the level controller that notes, progress markers and "
    "guides must reach)";
const std::string kNoEnd =
    "level room 'LIFE' has no NEXT_LEVEL_FINAL (the level end): it can never be finished";
// `object` is the 1-based id from room_of(), and `marker` is the kind's name as the message spells
// it.
std::string no_token(int object, const char* marker = "TELEP_NORMAL") {
  return "object " + std::to_string(object) + ": start marker " + marker +
         " has no change_teleport that reaches it (a token must share its rows, on it or to its "
         "right)";
}

TEST(RoomCheckRules, EachBrokenRuleIsNamedInOneLine) {
  // The token cases probe both edges of the rule with boxes 40 wide and high. The marker covers
  // rows 560 to 600: a token at y 580 shares 20 of them, while one at y 520 ends at 560 and merely
  // touches. Across, a token at x 300 ends at 340, past the marker's left edge of 320, while one
  // at x 280 ends exactly on it and does not count.
  const struct {
    const char* what;
    std::vector<Put> room;
    std::string fault;  // empty: keeps the rules
  } cases[] = {
      {"the smallest good level", kGoodLevel, ""},
      {"no level controller", without(Kind::reinicio), kNoController},
      {"no level end", without(Kind::NEXT_LEVEL_FINAL), kNoEnd},
      {"a controller missing is reported before the end missing",
       {{Kind::TELEP_NORMAL, 320, 560}, {Kind::change_teleport, 320, 560}},
       kNoController},
      {"a marker with no token", without(Kind::change_teleport), no_token(2)},
      {"a token further along in the marker's rows", with_token_at(2000, 560), ""},
      {"a token that only half shares the marker's rows", with_token_at(2000, 580), ""},
      {"a token wholly above the marker's rows", with_token_at(2000, 480), no_token(2)},
      {"a token whose bottom edge only touches the marker's top", with_token_at(2000, 520),
       no_token(2)},
      {"a token left of the marker, scrolling away from it", with_token_at(200, 560), no_token(2)},
      {"a token whose right edge only touches the marker's left", with_token_at(280, 560),
       no_token(2)},
      {"a token half over the marker's left edge", with_token_at(300, 560), ""},
      {"a second marker, for after a rhythm section, with its token far along",
       {{Kind::reinicio, 0, 0},
        {Kind::TELEP_NORMAL, 320, 560},
        {Kind::change_teleport, 320, 560},
        {role::cloud_start, 320, 400},
        {Kind::change_teleport, 9000, 400},
        {Kind::NEXT_LEVEL_FINAL, 12000, 0}},
       ""},
      {"a second marker whose token runs in other rows",
       {{Kind::reinicio, 0, 0},
        {Kind::TELEP_NORMAL, 320, 560},
        {Kind::change_teleport, 320, 560},
        {Kind::TELEP_ROBOT, 320, 200},
        {Kind::NEXT_LEVEL_FINAL, 12000, 0}},
       no_token(4, "TELEP_ROBOT")},
  };
  for (const auto& c : cases) {
    // The cases share one assertion, so the trace is what tells which room failed.
    SCOPED_TRACE(c.what);
    EXPECT_EQ(level_rule_fault(room_of(c.room), game_rules()), c.fault);
  }
}

// The second argument is the room's own level mark. Either the name or the mark is enough to make
// a room a level.
TEST(RoomCheckRules, LevelsAreTheElevenByNameAndAnyRoomMarkedAsOne) {
  for (std::string_view level : kLevelRooms) EXPECT_TRUE(is_level_room(level, false)) << level;
  // An empty list would let the loop above pass with nothing checked; the count rules that out.
  EXPECT_EQ(kLevelRooms.size(), 11u);
  // "life" differs from a level in letter case alone, so names are matched exactly.
  for (const char* other : {"MENU_01", "MENU_INFO", "room9", "SAMPLE", "life"})
    EXPECT_FALSE(is_level_room(other, false)) << other;
  EXPECT_TRUE(is_level_room("SAMPLE", true));
}

TEST(RoomCheckRules, EveryShippedLevelKeepsTheRules) {
  for (std::string_view level : kLevelRooms) {
    SCOPED_TRACE(level);
    // The view is copied into a string first, as + does not join a string and a string_view here.
    const RoomRead read = read_room_file(
        std::string(RITMO_ASSETS_DIR "/rooms/") + std::string(level) + ".tmj", game_rules());
    // A fatal check, because the next line dereferences the room. It ends the whole test, so
    // levels after an unreadable one are not looked at.
    ASSERT_TRUE(read.room) << read.error;
    EXPECT_EQ(level_rule_fault(*read.room, game_rules()), "");
  }
}

// The name is appended without a separator, so fresh_dir() has to return a path that ends in one.
// CheckReadsEachFileOnce relies on this when it deletes the file's parent folder.
std::string scratch_room(const std::string& name, const std::string& text) {
  const std::string path = fresh_dir("check_rules_") + name;
  // The stream is a temporary: it is flushed and closed at the end of this statement, before the
  // binary opens the file.
  std::ofstream(path) << text;
  return path;
}

// Through the command: a level by name or by its `level` property is held to the rules, any
// other room is not, and the line names the file.
TEST(RoomCheckRules, CheckHoldsLevelRoomsToTheRulesAndNamesTheFile) {
  // The room has a marker and its token but neither controller nor level end. It therefore passes
  // only when the level rules are not applied, and otherwise fails first on the controller.
  // `properties` goes into the JSON array as it stands; an empty string gives an empty array.
  const auto map = [](const std::string& properties) {
    return R"({"type":"map","width":32,"height":18,"tilewidth":40,"tileheight":40,)"
           R"("properties":[)" +
           properties +
           R"(],"layers":[{"type":"objectgroup","name":"control","objects":[)"
           R"({"id":1,"type":"TELEP_NORMAL","x":320,"y":560},)"
           R"({"id":2,"type":"change_teleport","x":320,"y":560}]}]})";
  };
  const struct {
    const char* what;
    std::string file;
    int status;
    std::string err;  // after "FILE: "
  } cases[] = {
      {"named as a level",
       scratch_room("rules_by_name.tmj", map(R"({"name":"room","value":"LIFE"})")), 2,
       kNoController},
      {"marked as a level",
       scratch_room("rules_marked.tmj", map(R"({"name":"level","type":"bool","value":true})")), 2,
       "level room 'rules_marked' has no reinicio (the level controller that notes, progress "
       "markers and guides must reach)"},
      {"marked as a level, with a right-to-left override in the name it gives",
       scratch_room("rules_marked_odd.tmj", map(R"({"name":"room","value":"X\u202eY"},)"
                                                R"({"name":"level","type":"bool","value":true})")),
       2,
       R"(level room 'X\u{202e}Y' has no reinicio (the level controller that notes, progress )"
       "markers and guides must reach)"},
      {"any other room", scratch_room("rules_other.tmj", map("")), 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Outcome run = run_ritmo({"check", c.file});
    EXPECT_EQ(run.status, c.status);
    // A room that passes is reported on standard output and a fault on standard error, with the
    // other stream left empty.
    EXPECT_EQ(run.out, c.status == 0 ? c.file + ": ok\n" : "");
    EXPECT_EQ(run.err, c.err.empty() ? "" : c.file + ": " + c.err + "\n");
    std::filesystem::remove(c.file);
  }
}

// The text left in a pipe, for the binary to read as /dev/fd/N: it can be read once only.
class PipedText {
 public:
  // The whole text is written before there is a reader, so it has to fit in the pipe's buffer or
  // the write would block.
  explicit PipedText(const std::string& text) {
    if (pipe(ends_) != 0) ADD_FAILURE() << "pipe";
    if (write(ends_[1], text.data(), text.size()) != static_cast<ssize_t>(text.size()))
      ADD_FAILURE() << "a pipe holds 64 KiB: the text must fit";
    // The reader sees the end of the file only once no write end is open; with this one left open
    // it would wait for more.
    close(ends_[1]);
  }
  // A copy would close the same descriptor a second time.
  PipedText(const PipedText&) = delete;
  PipedText& operator=(const PipedText&) = delete;
  ~PipedText() { close(ends_[0]); }
  // The path works while this object lives. pipe() does not set close-on-exec, so the binary
  // inherits the descriptor under the same number.
  std::string path() const { return "/dev/fd/" + std::to_string(ends_[0]); }

 private:
  int ends_[2] = {-1, -1};
};

// The verdict comes from one read of the file: a pipe says the same as the file on disk.
TEST(RoomCheckRules, CheckReadsEachFileOnce) {
  const std::string level =
      R"({"type":"map","width":32,"height":18,"tilewidth":40,"tileheight":40,)"
      R"("properties":[{"name":"level","type":"bool","value":true}],)"
      R"("layers":[{"type":"objectgroup","name":"control","objects":[)"
      R"({"id":1,"type":"TELEP_NORMAL","x":320,"y":560}]}]})";
  const std::string on_disk = scratch_room("once.tmj", level);
  const PipedText piped(level);
  // Neither text names its room, so the name comes from the path: "once" for once.tmj, and for
  // "/dev/fd/5" the "5" left after its first 8 characters.
  for (const auto& [file, name] :
       {std::pair{on_disk, std::string("once")}, std::pair{piped.path(), piped.path().substr(8)}}) {
    SCOPED_TRACE(file);
    // A second read of the pipe would find it empty and give a JSON error in place of the level
    // fault expected below.
    const Outcome run = run_ritmo({"check", file});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, file + ": level room '" + name +
                           "' has no reinicio (the level controller that notes, progress markers "
                           "and guides must reach)\n");
  }
  std::filesystem::remove_all(std::filesystem::path(on_disk).parent_path());
}

}  // namespace
}  // namespace ritmo
