/*
 * Feeds Tiled maps to the room reader as JSON text, as files on disk and through the room cache,
 * and checks the room or the exact error that comes back. Small builders assemble the JSON, so a
 * case spells out just the part it is about. The parser tests run on text alone; the file and
 * folder tests share a fixture with a scratch folder per test, and the last ones put an in-memory
 * source behind the same cache. A cache keeps its first answer for a room, success or failure,
 * until told to forget it, so tests that need a fresh read build a new cache or call forget().
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/game_rules.h"
#include "rooms/folder_room_source.h"
#include "rooms/memory_room_source.h"
#include "rooms/room_cache.h"
#include "rooms/room_reader.h"
#include "run_binary.h"

namespace ritmo {
namespace {

// A label for messages: the parser tests pass the text themselves, and every error they expect
// starts with this path.
const char* const kFile = "rooms/LIFE.tmj";

// `layers` is a comma-separated list without its brackets. `extra` goes in front of "layers" and
// has to bring its own trailing comma. The map measures 40 x 32 = 1280 by 45 x 16 = 720 pixels.
std::string map_json(const std::string& layers, const std::string& extra = "") {
  return R"({"type":"map","width":40,"height":45,"tilewidth":32,"tileheight":16,)" + extra +
         R"("layers":[)" + layers + "]}";
}
// The default name is the one that messages such as "layer 'objects', object #1" quote.
std::string object_layer(const std::string& objects, const std::string& name = "objects") {
  return R"({"type":"objectgroup","name":")" + name + R"(","objects":[)" + objects + "]}";
}
// Takes the fields without braces, so that a case can leave out or distort any one of them. The
// object is #1 in its layer.
std::string one_object(const std::string& fields) {
  return map_json(object_layer("{" + fields + "}"));
}
// The room holds no objects, so an error can come only from the properties. An empty string gives
// an empty "properties" array, and several properties can be passed with commas between them.
std::string one_property(const std::string& property) {
  return map_json(object_layer(""), R"("properties":[)" + property + "],");
}

// "LIFE" is the name the room gets when the map has no `room` property.
RoomRead parse(const std::string& text) {
  return parse_room(text, kFile, "LIFE", game_rules());
}

// An unknown name fails the test without stopping it and yields 0, so a comparison with the result
// may fail as well.
KindId kind(const char* name) {
  KindId id = 0;
  EXPECT_TRUE(game_rules().find_kind(name, &id)) << name;
  return id;
}

// `error` is the message without the file name in front, which the loop adds.
struct BadRoom {
  const char* what;
  std::string text;
  std::string error;
};

TEST(RoomReader, RejectsBadRoomsWholeWithOneExactMessage) {
  // 168 characters long. The truncated case drops the last three and keeps 165, which closes the
  // object list but not the layer, so the parser reports the end of input at byte 166.
  const std::string valid = one_object(R"("id":1,"type":"NORMAL","x":0,"y":0)");
  // Starts with one object and gains kMaxRoomObjects more, which is one over the limit. The
  // objects are empty, yet the expected error is the count and not a missing 'id', so the limit
  // has to be checked before the objects are read.
  std::string many = "{}";
  for (std::size_t i = 0; i < kMaxRoomObjects; ++i) many += ",{}";
  // Limits are tested in pairs: 64 levels of nesting or a string of 1 MiB get past the limit and
  // fail later on the top-level type, while one more gives the limit's own message. Values can
  // also break a rule jointly: 2000000 tiles of 2000 pixels are each in range but make 4000000000
  // pixels, and a y of -1e308 less a height of 1e308 is no longer a finite double.
  const std::vector<BadRoom> cases = {
      {"not JSON", R"({"type": map})",
       R"(not JSON: at byte 10: parse error at line 1, column 10: syntax error while parsing value - invalid literal; last read: '"type": m')"},
      {"truncated", valid.substr(0, valid.size() - 3),
       "not JSON: at byte 166: parse error at line 1, column 166: syntax error while parsing "
       "object - unexpected end of input; expected '}'"},
      {"empty file", "",
       "not JSON: at byte 1: parse error at line 1, column 1: syntax error while parsing value - "
       "unexpected end of input; expected '[', '{', or a literal"},
      {"syntax error after a huge number keeps its position", R"({"a":1e400 "b":1})",
       "not JSON: at byte 14: parse error at line 1, column 14: syntax error while parsing object "
       "- unexpected string literal; expected '}'"},
      {"syntax error after a normal number", R"({"a":12345 "b":1})",
       "not JSON: at byte 14: parse error at line 1, column 14: syntax error while parsing object "
       "- unexpected string literal; expected '}'"},
      {"a huge number that is not a JSON number", R"({"a":1e400.5})",
       "not JSON: at byte 10: number overflow parsing '1e400'"},
      {"top level is an array", "[]", "not a Tiled map: the top-level value is not an object"},
      {"64 levels of nesting are fine", std::string(64, '[') + std::string(64, ']'),
       "not a Tiled map: the top-level value is not an object"},
      {"65 levels are not", std::string(65, '[') + std::string(65, ']'),
       "JSON nested deeper than 64 levels"},
      {"a string of 1 MiB is fine", "\"" + std::string(1 << 20, 'a') + "\"",
       "not a Tiled map: the top-level value is not an object"},
      {"a longer one is not", "\"" + std::string((1 << 20) + 1, 'a') + "\"",
       "a JSON string longer than 1 MiB"},
      {"a longer key is not either", "{\"" + std::string((1 << 20) + 1, 'a') + "\":1}",
       "a JSON string longer than 1 MiB"},
      {"a tileset",
       R"({"type":"tileset","width":1,"height":1,"tilewidth":1,"tileheight":1,"layers":[]})",
       "not a Tiled map: 'type' must be 'map'"},
      {"no layers", R"({"width":1,"height":1,"tilewidth":1,"tileheight":1})",
       "not a Tiled map: 'layers' is missing"},
      {"layers not an array", R"({"width":1,"height":1,"tilewidth":1,"tileheight":1,"layers":{}})",
       "not a Tiled map: 'layers' must be an array"},
      {"no width", R"({"height":1,"tilewidth":1,"tileheight":1,"layers":[]})",
       "not a Tiled map: 'width' is missing"},
      {"zero tile height", R"({"width":1,"height":1,"tilewidth":1,"tileheight":0,"layers":[]})",
       "not a Tiled map: 'tileheight' must be a positive integer"},
      {"a width of 2^53 + 1",
       R"({"width":9007199254740993,"height":1,"tilewidth":1,"tileheight":1,"layers":[]})",
       "not a Tiled map: 'width' is too large (at most 2147483647)"},
      {"a height of 2^31",
       R"({"width":1,"height":2147483648,"tilewidth":1,"tileheight":1,"layers":[]})",
       "not a Tiled map: 'height' is too large (at most 2147483647)"},
      {"a tile width past 64 bits",
       R"({"width":1,"height":1,"tilewidth":18446744073709551616,"tileheight":1,"layers":[]})",
       "not a Tiled map: 'tilewidth' is too large (at most 2147483647)"},
      {"a tile height beyond a double",
       R"({"width":1,"height":1,"tilewidth":1,"tileheight":1e400,"layers":[]})",
       "not a Tiled map: 'tileheight' is too large (at most 2147483647)"},
      {"a negative width", R"({"width":-3,"height":1,"tilewidth":1,"tileheight":1,"layers":[]})",
       "not a Tiled map: 'width' must be a positive integer"},
      {"fractional tile width",
       R"({"width":1,"height":1,"tilewidth":1.5,"tileheight":1,"layers":[]})",
       "not a Tiled map: 'tilewidth' must be a positive integer"},
      {"room too large",
       R"({"width":2000000,"height":1,"tilewidth":2000,"tileheight":1,"layers":[]})",
       "not a Tiled map: the room is more than 2147483647 pixels wide or high"},
      {"layer not an object", map_json("3"), "layer #1: not an object"},
      {"layer without type", map_json(R"({"name":"bg"})"), "layer 'bg': 'type' is missing"},
      {"object group without objects", map_json(R"({"type":"objectgroup","name":"things"})"),
       "layer 'things': 'objects' is missing"},
      {"group without layers", map_json(R"({"type":"group"})"), "layer #1: 'layers' is missing"},
      {"object not an object", map_json(object_layer(R"("x")")),
       "layer 'objects', object #1: not an object"},
      {"missing id", map_json(object_layer(R"({"id":1,"type":"NORMAL","x":0,"y":0},{},{})")),
       "layer 'objects', object #2: 'id' is missing"},
      {"id not an integer", one_object(R"("id":"12","type":"NORMAL","x":0,"y":0)"),
       "layer 'objects', object #1: 'id' must be an integer"},
      {"fractional id", one_object(R"("id":12.5,"type":"NORMAL","x":0,"y":0)"),
       "layer 'objects', object #1: 'id' must be an integer"},
      {"id of 2^64", one_object(R"("id":18446744073709551616,"type":"NORMAL","x":0,"y":0)"),
       "layer 'objects', object #1: 'id' is too large"},
      {"id of 2^63", one_object(R"("id":9223372036854775808,"type":"NORMAL","x":0,"y":0)"),
       "layer 'objects', object #1: 'id' is too large"},
      {"id beyond a double", one_object(R"("id":1e400,"type":"NORMAL","x":0,"y":0)"),
       "layer 'objects', object #1: 'id' is too large"},
      {"id far below zero", one_object(R"("id":-18446744073709551616,"type":"NORMAL","x":0,"y":0)"),
       "layer 'objects', object #1: 'id' is too small"},
      {"two objects with one id",
       map_json(object_layer(R"({"id":4,"type":"NORMAL","x":0,"y":0},)"
                             R"({"id":4,"type":"O_PISO_01","x":40,"y":0})")),
       "layer 'objects', object #2: id 4 is taken by layer 'objects', object #1"},
      {"one id in two layers, one of them in a group",
       map_json(object_layer(R"({"id":9,"type":"NORMAL","x":0,"y":0})", "front") +
                R"(,{"type":"group","name":"scenery","layers":[)" +
                object_layer(R"({"id":1,"type":"NORMAL","x":0,"y":0},)"
                             R"({"id":9,"type":"NORMAL","x":0,"y":0})",
                             "back") +
                "]}"),
       "layer 'back', object #2: id 9 is taken by layer 'front', object #1"},
      {"unknown kind", one_object(R"("id":12,"type":"FOO","x":0,"y":0)"),
       "object 12: unknown kind 'FOO'"},
      {"kind names are case-sensitive", one_object(R"("id":12,"type":"normal","x":0,"y":0)"),
       "object 12: unknown kind 'normal'"},
      {"no kind", one_object(R"("id":12,"x":0,"y":0)"),
       "object 12: no kind ('type' and 'class' are missing or empty)"},
      {"empty type and class", one_object(R"("id":12,"type":"","class":"","x":0,"y":0)"),
       "object 12: no kind ('type' and 'class' are missing or empty)"},
      {"type not a string", one_object(R"("id":12,"type":7,"x":0,"y":0)"),
       "object 12: 'type' must be a string"},
      {"class not a string", one_object(R"("id":12,"class":null,"x":0,"y":0)"),
       "object 12: 'class' must be a string"},
      {"type and class disagree",
       one_object(R"("id":12,"type":"NORMAL","class":"reinicio","x":0,"y":0)"),
       "object 12: 'type' 'NORMAL' and 'class' 'reinicio' disagree"},
      {"missing x", one_object(R"("id":12,"type":"NORMAL","y":0)"), "object 12: 'x' is missing"},
      {"missing y", one_object(R"("id":12,"type":"NORMAL","x":0)"), "object 12: 'y' is missing"},
      {"x a string", one_object(R"("id":12,"type":"NORMAL","x":"3","y":0)"),
       "object 12: 'x' must be a number"},
      {"y a boolean", one_object(R"("id":12,"type":"NORMAL","x":0,"y":true)"),
       "object 12: 'y' must be a number"},
      {"x too large", one_object(R"("id":12,"type":"NORMAL","x":1e400,"y":0)"),
       "object 12: 'x' is not a finite number"},
      {"y too large, negative", one_object(R"("id":12,"type":"NORMAL","x":0,"y":-2E+999)"),
       "object 12: 'y' is not a finite number"},
      {"x an integer of 400 digits",
       one_object(R"("id":12,"type":"NORMAL","y":0,"x":)" + std::string(400, '9')),
       "object 12: 'x' is not a finite number"},
      {"tile object without height", one_object(R"("id":12,"type":"NORMAL","x":0,"y":0,"gid":3)"),
       "object 12: 'height' is missing"},
      {"tile object with a huge height",
       one_object(R"("id":12,"type":"NORMAL","x":0,"y":0,"gid":3,"height":1e999)"),
       "object 12: 'height' is not a finite number"},
      {"gid not an integer",
       one_object(R"("id":12,"type":"NORMAL","x":0,"y":0,"gid":"3","height":32)"),
       "object 12: 'gid' must be an integer"},
      {"tile object whose top is beyond a double",
       one_object(R"("id":12,"type":"NORMAL","x":0,"y":-1e308,"gid":3,"height":1e308)"),
       "object 12: 'y' - 'height' is not a finite number"},
      {"bad object after good ones in a later layer",
       map_json(object_layer(R"({"id":1,"type":"NORMAL","x":0,"y":0})") + "," +
                object_layer(
                    R"({"id":2,"type":"NORMAL","x":0,"y":0},{"id":3,"type":"NOPE","x":0,"y":0})",
                    "more")),
       "object 3: unknown kind 'NOPE'"},
      {"more objects than a room may hold", map_json(object_layer(many)),
       "more than 200000 objects"},
      {"properties not an array", map_json("", R"("properties":{"room":"A"},)"),
       "'properties' must be an array"},
      {"property without a name", one_property(R"({"type":"string","value":"A"})"),
       "property #1: 'name' must be a string"},
      {"room name not a string", one_property(R"({"name":"room","type":"int","value":5})"),
       "property 'room' must be a non-empty string"},
      {"empty room name", one_property(R"({"name":"room","type":"string","value":""})"),
       "property 'room' must be a non-empty string"},
      {"colour without #",
       one_property(R"({"name":"background_color","type":"color","value":"1e1e46"})"),
       "property 'background_color' must be a colour '#rrggbb' or '#aarrggbb'"},
      {"colour of 5 digits",
       one_property(R"({"name":"background_color","type":"color","value":"#1e1e4"})"),
       "property 'background_color' must be a colour '#rrggbb' or '#aarrggbb'"},
      {"colour not hex",
       one_property(R"({"name":"background_color","type":"color","value":"#1e1e4g"})"),
       "property 'background_color' must be a colour '#rrggbb' or '#aarrggbb'"},
      {"colour a number", one_property(R"({"name":"background_color","type":"color","value":255})"),
       "property 'background_color' must be a colour '#rrggbb' or '#aarrggbb'"},
      {"background image 4", one_property(R"({"name":"background_image","type":"int","value":4})"),
       "property 'background_image' must be an int from -1 to 3"},
      {"background image -2",
       one_property(R"({"name":"background_image","type":"int","value":-2})"),
       "property 'background_image' must be an int from -1 to 3"},
      {"background image a string",
       one_property(R"({"name":"background_image","type":"string","value":"1"})"),
       "property 'background_image' must be an int from -1 to 3"},
      {"background image fractional",
       one_property(R"({"name":"background_image","type":"float","value":1.5})"),
       "property 'background_image' must be an int from -1 to 3"},
      {"background image without value",
       one_property(R"({"name":"background_image","type":"int"})"),
       "property 'background_image' must be an int from -1 to 3"},
      // A level mark that is not a bool would leave the level rules off without a word.
      {"level mark a string", one_property(R"({"name":"level","type":"string","value":"true"})"),
       "property 'level' must be a bool, true or false"},
      {"level mark a number", one_property(R"({"name":"level","type":"int","value":1})"),
       "property 'level' must be a bool, true or false"},
      {"level mark without value", one_property(R"({"name":"level","type":"bool"})"),
       "property 'level' must be a bool, true or false"},
  };
  for (const BadRoom& c : cases) {
    // Errors name an object by layer and position until its id is known to be good, and by id
    // afterwards: "object #2: 'id' is missing" but "object 12: 'x' is missing".
    const RoomRead read = parse(c.text);
    // No partial room is handed out, even when good objects came before the bad one, as in the
    // case with a second layer.
    EXPECT_FALSE(read.room) << c.what;
    // The whole string is compared, so a change of wording in the reader, or in the JSON library's
    // syntax errors that it passes on, shows up here.
    EXPECT_EQ(read.error, std::string(kFile) + ": " + c.error) << c.what;
  }
}

TEST(RoomReader, PlacesObjectsInFileOrderAcrossLayersAndGroups) {
  // Tile and image layers add no placements, and groups are entered at any depth shown here,
  // including an empty one. The kind may stand in "type", in "class", or in both when they agree;
  // an empty "type" falls back to "class".
  const std::string text = map_json(
      object_layer(R"({"id":5,"type":"NORMAL","x":64,"y":400.5},)"
                   R"({"id":2,"class":"O_PISO_01","x":0,"y":688,"gid":7,"width":32,"height":32})") +
      R"(,{"type":"tilelayer","name":"tiles","data":[1,2,3],"width":3,"height":1})"
      R"(,{"type":"imagelayer","name":"picture","image":"bg.png"})"
      R"(,{"type":"group","name":"scenery","layers":[)" +
      object_layer(R"({"id":9,"type":"reinicio","class":"reinicio","x":-16,"y":1e-400})", "inner") +
      R"(,{"type":"group","name":"empty","layers":[]}]},)" +
      object_layer(R"({"id":3,"type":"","class":"__deco2_chiqui","x":1,"y":2})", "last"));
  const RoomRead read = parse(text);
  ASSERT_TRUE(read.room) << read.error;
  // The map has no `room` property, so the name passed to parse_room() stands.
  EXPECT_EQ(read.room->name, "LIFE");
  // 40 tiles of 32 pixels; the height below is 45 tiles of 16.
  EXPECT_EQ(read.room->width, 1280);
  EXPECT_EQ(read.room->height, 720);
  // Without map properties the look is the default one.
  EXPECT_EQ(read.room->look, RoomLook{});
  struct Expected {
    const char* kind;
    double x, y;
    long long id;
  };
  // The ids run 5, 2, 9, 3: the order is that of the file, not of the ids. The tile object's y is
  // 688 - 32 = 656. A y of 1e-400 is too small for a double and reads as 0, whereas a number too
  // large for one is an error.
  const std::vector<Expected> expected = {
      {"NORMAL", 64, 400.5, 5},
      {"O_PISO_01", 0, 656, 2},  // a tile object: Tiled's y is its bottom edge
      {"reinicio", -16, 0, 9},
      {"__deco2_chiqui", 1, 2, 3},
  };
  // Fatal, since the loop indexes the placements by the expected count.
  ASSERT_EQ(read.room->placements.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const Placement& p = read.room->placements[i];
    EXPECT_EQ(p.kind, kind(expected[i].kind)) << i;
    // Exact comparison is fine for these coordinates: whole numbers and 400.5 have exact binary
    // forms.
    EXPECT_EQ(p.x, expected[i].x) << i;
    EXPECT_EQ(p.y, expected[i].y) << i;
    EXPECT_EQ(p.source_id, expected[i].id) << i;
  }
}

TEST(RoomReader, ReadsMapProperties) {
  struct Case {
    const char* what;
    std::string properties;
    std::string name;
    RoomLook look;
    // Defaults to false, so that just the cases with a level mark have to state it.
    bool level = false;
  };
  // A colour of eight digits starts with its alpha, which is dropped: #801e1e46 gives the same
  // look as #1e1e46. An image of -1 means none and equals the default look. The level mark is
  // judged by its value, so it works without Tiled's "type", and properties of other names are
  // ignored.
  const std::vector<Case> cases = {
      {"none", "", "LIFE", {}},
      {"room name",
       R"({"name":"OTHER","type":"string","value":"ignored"},)"
       R"({"name":"room","type":"string","value":"LEVEL_2"})",
       "LEVEL_2",
       {}},
      {"colour",
       R"({"name":"background_color","type":"color","value":"#1e1E46"})",
       "LIFE",
       {{0x1e, 0x1e, 0x46}, -1}},
      {"colour with alpha",
       R"({"name":"background_color","type":"color","value":"#801e1e46"})",
       "LIFE",
       {{0x1e, 0x1e, 0x46}, -1}},
      {"image", R"({"name":"background_image","type":"int","value":3})", "LIFE", {{0, 0, 0}, 3}},
      {"no image", R"({"name":"background_image","type":"int","value":-1})", "LIFE", {}},
      {"marked as a level", R"({"name":"level","type":"bool","value":true})", "LIFE", {}, true},
      {"marked without Tiled's type, after a room name",
       R"({"name":"room","type":"string","value":"X"},{"name":"level","value":true})",
       "X",
       {},
       true},
      {"marked as no level", R"({"name":"level","type":"bool","value":false})", "LIFE", {}},
      {"a property of another name", R"({"name":"levels","type":"bool","value":true})", "LIFE", {}},
  };
  for (const Case& c : cases) {
    // Several cases hold two properties or none, which one_property() allows because it pastes the
    // text between the array's brackets.
    const RoomRead read = parse(one_property(c.properties));
    ASSERT_TRUE(read.room) << c.what << ": " << read.error;
    EXPECT_EQ(read.room->name, c.name) << c.what;
    EXPECT_EQ(read.room->look, c.look) << c.what;
    EXPECT_EQ(read.room->marked_as_level, c.level) << c.what;
  }
}

// A scratch folder of room files, removed afterwards.
class RoomFiles : public ::testing::Test {
 protected:
  // The rooms lie one level below root_, which leaves space beside them for a file that a folder
  // source must not reach. GoogleTest makes a new fixture for each test, so no files carry over
  // between tests.
  void SetUp() override {
    root_ = fresh_dir("rooms_");
    std::filesystem::create_directories(root_ / "rooms");
  }
  void TearDown() override { std::filesystem::remove_all(root_); }
  // `relative` counts from root_, so room files need the "rooms/" prefix. An existing file is
  // replaced, and the temporary stream closes at the end of the statement, so the next read sees
  // the complete text.
  void write(const std::string& relative, const std::string& text) {
    std::ofstream(root_ / relative, std::ios::binary) << text;
  }
  std::string path(const std::string& relative) const { return (root_ / relative).string(); }

  std::filesystem::path root_;
};

// The smallest room with an object in it, used wherever a test needs a file that loads.
const std::string kOneAvatar = one_object(R"("id":1,"type":"NORMAL","x":0,"y":0)");

using RoomReaderFile = RoomFiles;

TEST_F(RoomReaderFile, NamesTheRoomAfterTheFileAndReportsUnreadableFiles) {
  write("rooms/START.tmj", kOneAvatar);
  const RoomRead read = read_room_file(path("rooms/START.tmj"), game_rules());
  ASSERT_TRUE(read.room) << read.error;
  // The map names no room, so the name is the file's, without folder or extension.
  EXPECT_EQ(read.room->name, "START");
  EXPECT_EQ(read.room->placements.size(), 1u);

  // The system's own error text follows "cannot read", so a missing file and a folder can be told
  // apart.
  const RoomRead missing = read_room_file(path("rooms/NONE.tmj"), game_rules());
  EXPECT_FALSE(missing.room);
  EXPECT_EQ(missing.error, path("rooms/NONE.tmj") + ": cannot read: No such file or directory");

  // On Linux a folder can be opened for reading and fails at the read itself; it must not pass for
  // an empty file.
  const RoomRead folder = read_room_file(path("rooms"), game_rules());
  EXPECT_FALSE(folder.room);
  EXPECT_EQ(folder.error, path("rooms") + ": cannot read: Is a directory");
}

using RoomFolderCache = RoomFiles;

TEST_F(RoomFolderCache, ReadsEachRoomOnceAndRemembersFailures) {
  write("rooms/LIFE.tmj", kOneAvatar);
  write("rooms/BAD.tmj", one_object(R"("id":4,"type":"FOO","x":0,"y":0)"));
  const FolderRoomSource folder(path("rooms"));
  // The cache is const and still remembers what find() read, so looking up a room counts as no
  // change to it.
  const RoomCache rooms(folder, game_rules());
  std::string error;
  const RoomLayout* life = rooms.find("LIFE", &error);
  ASSERT_NE(life, nullptr) << error;
  EXPECT_EQ(life->name, "LIFE");
  EXPECT_EQ(rooms.find("BAD", &error), nullptr);
  const std::string bad_error = path("rooms/BAD.tmj") + ": object 4: unknown kind 'FOO'";
  EXPECT_EQ(error, bad_error);

  // Neither file is read again: the fixed one still fails, the emptied one still loads.
  write("rooms/LIFE.tmj", "");
  // The two files swap roles: the good one is now empty and the bad one is valid, so any new read
  // would reverse both results.
  write("rooms/BAD.tmj", kOneAvatar);
  // The same address, not just an equal room: callers may hold the pointer across later lookups of
  // the same room.
  EXPECT_EQ(rooms.find("LIFE", &error), life);
  // Cleared so that the message checked below has to come from the second lookup and not from the
  // first.
  error.clear();
  EXPECT_EQ(rooms.find("BAD", &error), nullptr);
  EXPECT_EQ(error, bad_error);
}

// In a folder the file names the room; a `room` property may only agree. A file given by its
// path is named by the property.
TEST_F(RoomFolderCache, ARoomPropertyMustAgreeWithTheFileName) {
  // Builds a valid room whose property claims `name`. The properties text ends in a comma, as
  // map_json() expects.
  const auto named = [](const std::string& name) {
    return map_json(object_layer(R"({"id":1,"type":"NORMAL","x":0,"y":0})"),
                    R"("properties":[{"name":"room","type":"string","value":")" + name + R"("}],)");
  };
  const struct {
    const char* what;
    std::string text;
    std::string error;  // after "FILE: "; empty when the room loads
  } cases[] = {
      {"no room property", kOneAvatar, ""},
      {"the file's own name", named("LIFE"), ""},
      {"another room's name", named("MENU_01"),
       "property 'room' names room 'MENU_01', but the file holds room 'LIFE' (in a folder, a room "
       "is named by its file)"},
      {"the name in other letters", named("life"),
       "property 'room' names room 'life', but the file holds room 'LIFE' (in a folder, a room is "
       "named by its file)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    write("rooms/LIFE.tmj", c.text);
    // A new source and cache for each case: the file is rewritten under the same name, and an
    // older cache would go on giving its first answer.
    const FolderRoomSource folder(path("rooms"));
    const RoomCache rooms(folder, game_rules());
    std::string error;
    const RoomLayout* room = rooms.find("LIFE", &error);
    // A room comes back exactly when no error is expected. The check does not stop the test, hence
    // the guard before the name is read.
    EXPECT_EQ(room == nullptr, !c.error.empty());
    if (room) {
      EXPECT_EQ(room->name, "LIFE");
    }
    // `error` is new in each round, so a successful lookup must leave it empty.
    EXPECT_EQ(error, c.error.empty() ? "" : path("rooms/LIFE.tmj") + ": " + c.error);
  }
  write("rooms/LIFE.tmj", named("MENU_01"));
  // The same text that the folder source rejects loads here and takes the property's name, because
  // no lookup by name has to be satisfied.
  const RoomRead by_path = read_room_file(path("rooms/LIFE.tmj"), game_rules());
  ASSERT_TRUE(by_path.room) << by_path.error;
  EXPECT_EQ(by_path.room->name, "MENU_01");
}

TEST_F(RoomFolderCache, RoomsAddedByHandComeFirst) {
  write("rooms/LIFE.tmj", "not even JSON");
  const FolderRoomSource folder(path("rooms"));
  // Not const, unlike in the other folder tests, because add() changes the cache.
  RoomCache rooms(folder, game_rules());
  RoomLayout own;
  own.name = "LIFE";
  own.width = 640;
  const RoomLayout& added = rooms.add(own);
  std::string error;
  // The file on disk is not JSON, so this lookup can succeed only if the added room is found
  // before the folder is asked.
  EXPECT_EQ(rooms.find("LIFE", &error), &added);
  EXPECT_EQ(added.width, 640);
}

TEST_F(RoomFolderCache, RefusesMissingRoomsAndNamesOutsideTheFolder) {
  write("x.tmj", kOneAvatar);  // just outside the folder: must stay out of reach
  // A single dot is allowed in a name; the rule below refuses two in a row.
  write("rooms/a.b.tmj", kOneAvatar);
  const FolderRoomSource folder(path("rooms"));
  const RoomCache rooms(folder, game_rules());
  std::string error;
  EXPECT_NE(rooms.find("a.b", &error), nullptr) << "one dot is a plain name: " << error;
  // Starts with the quote that closes the room name, so each case appends it to the name as the
  // message shows it.
  const std::string plain =
      "' (a room name must not contain '/', '\\', '..' or control characters)";
  // The length given to "x\0" keeps the zero byte, which a plain literal would lose. Control
  // characters appear in messages as \x00 or \x0a. The name of 300 letters breaks no naming rule
  // and fails at opening the file, as 304 bytes with the extension exceed the usual limit of 255;
  // the message shows its first 100 letters and an ellipsis.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"NOPE", "the game has no room 'NOPE' (no file " + path("rooms/NOPE.tmj") + ")"},
      {"", "the game has no room '' (a room name must not be empty)"},
      {"../x", "the game has no room '../x" + plain},
      {"..\\x", "the game has no room '..\\x" + plain},
      {"sub/x", "the game has no room 'sub/x" + plain},
      {"..", "the game has no room '.." + plain},
      {std::string("x\0", 2), "the game has no room 'x\\x00" + plain},
      {"A\nB", "the game has no room 'A\\x0aB" + plain},
      // Too long for a file name; the name in the path is cut as the name is.
      {std::string(300, 'L'),
       path("rooms/") + std::string(100, 'L') + "\u2026.tmj: cannot read: File name too long"},
  };
  // One cache serves all the cases, which works because each name is different and no remembered
  // failure is met again.
  for (const auto& [name, message] : cases) {
    error.clear();
    EXPECT_EQ(rooms.find(name, &error), nullptr) << name;
    EXPECT_EQ(error, message) << name;
  }
}

// The page's rooms: texts handed over by name, standing for the files of the folder "rooms".
class RoomTextCache : public ::testing::Test {
 protected:
  // "rooms" merely forms the paths in messages, as in rooms/BAD.tmj. Declared before rooms_
  // because members are built in that order and the cache is built on this source.
  MemoryRoomSource texts_{"rooms"};
  RoomCache rooms_{texts_, game_rules()};
  std::string error_;

  // Clears error_ first, so after a lookup it holds no message from an earlier one.
  const RoomLayout* find(const std::string& name) {
    error_.clear();
    return rooms_.find(name, &error_);
  }
};

TEST_F(RoomTextCache, NamesEachRoomAsAFileOfTheFolder) {
  // Texts are stored under the bare room name; the folder and ".tmj" are added for messages.
  texts_.set_text("LIFE", kOneAvatar);
  texts_.set_text("BAD", one_object(R"("id":4,"type":"FOO","x":0,"y":0)"));
  const RoomLayout* life = find("LIFE");
  ASSERT_NE(life, nullptr) << error_;
  EXPECT_EQ(life->name, "LIFE");
  EXPECT_EQ(life->placements.size(), 1u);
  EXPECT_EQ(find("BAD"), nullptr);
  EXPECT_EQ(error_, "rooms/BAD.tmj: object 4: unknown kind 'FOO'");
  EXPECT_EQ(find("NOPE"), nullptr);
  // A room without a text gives the same message as a missing file does in a folder on disk.
  EXPECT_EQ(error_, "the game has no room 'NOPE' (no file rooms/NOPE.tmj)");
}

// A new text takes effect once the cache forgets the room, and not before: until then the room
// read, or the failure met, stays as it was.
TEST_F(RoomTextCache, ANewTextIsReadOnceTheCacheForgetsTheRoom) {
  texts_.set_text("LIFE", kOneAvatar);
  texts_.set_text("BAD", "not even JSON");
  const RoomLayout* life = find("LIFE");
  ASSERT_NE(life, nullptr) << error_;
  ASSERT_EQ(find("BAD"), nullptr);
  // A copy, because the next find() clears error_.
  const std::string bad_error = error_;
  // LATE has no text yet. That a room is absent is remembered just as a failed read is.
  ASSERT_EQ(find("LATE"), nullptr);
  const std::string late_error = error_;

  // Each text now gives the opposite result, LIFE failing and the other two loading, so a lookup
  // that read again would be noticed.
  texts_.set_text("LIFE", one_object(R"("id":1,"type":"FOO","x":0,"y":0)"));
  texts_.set_text("BAD", kOneAvatar);
  texts_.set_text("LATE", kOneAvatar);
  // Setting a text does not reach the cache: LIFE is still the same object at the same address.
  EXPECT_EQ(find("LIFE"), life);
  EXPECT_EQ(find("BAD"), nullptr);
  EXPECT_EQ(error_, bad_error);
  EXPECT_EQ(find("LATE"), nullptr);
  EXPECT_EQ(error_, late_error);

  // Forgetting works for a loaded room, a failed one and an absent one alike. `life` is not used
  // after this point, since its room has been given up by the cache.
  for (const char* name : {"LIFE", "BAD", "LATE"}) rooms_.forget(name);
  // The room that loaded before now fails: forgetting drops the old room entirely, and it is not
  // kept as a fallback when the new text is bad.
  EXPECT_EQ(find("LIFE"), nullptr);
  EXPECT_EQ(error_, "rooms/LIFE.tmj: object 1: unknown kind 'FOO'");
  EXPECT_NE(find("BAD"), nullptr) << error_;
  EXPECT_NE(find("LATE"), nullptr) << error_;
}

}  // namespace
}  // namespace ritmo
