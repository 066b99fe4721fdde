// The rooms survive the Tiled map editor, and they are what the level sources make of them:
// every shipped room exported by Tiled reads back with the same placements and properties, the
// rooms are up to date with assets/levels, and a bad level source is refused in one line.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "game/game_rules.h"
#include "kinds/art.h"
#include "rooms/room_reader.h"
#include "run_binary.h"

namespace ritmo {
namespace {

namespace fs = std::filesystem;

const std::string kRoot = RITMO_ASSETS_DIR "/..";
const std::string kRooms = RITMO_ASSETS_DIR "/rooms";

std::string quoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

bool on_path(const std::string& program) {
  return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

struct Shell {
  int status = -1;
  std::string output;  // standard output and error together
};

Shell run_shell(const std::string& command) {
  const std::string log = fresh_dir("shell_") + "log";
  const int raw = std::system((command + " >" + quoted(log) + " 2>&1").c_str());
  Shell run;
  if (raw != -1 && WIFEXITED(raw)) run.status = WEXITSTATUS(raw);
  run.output = slurp(log);
  fs::remove(log);
  return run;
}

// A fresh empty folder under the test's scratch space.
std::vector<std::string> shipped_rooms() {
  std::vector<std::string> rooms;
  for (const auto& entry : fs::directory_iterator(kRooms))
    if (entry.path().extension() == ".tmj") rooms.push_back(entry.path().string());
  std::sort(rooms.begin(), rooms.end());
  return rooms;
}

nlohmann::json json_of(const std::string& path) {
  return nlohmann::json::parse(slurp(path), nullptr, false);
}

// Tiled keeps custom properties sorted by name, whatever order a file gives them in.
nlohmann::json by_name(nlohmann::json properties) {
  std::sort(properties.begin(), properties.end(),
            [](const nlohmann::json& a, const nlohmann::json& b) {
              return a.value("name", "") < b.value("name", "");
            });
  return properties;
}

// The custom properties of the map and of each object in order.
nlohmann::json properties_of(const nlohmann::json& map) {
  nlohmann::json found = {{"map", by_name(map.value("properties", nlohmann::json::array()))},
                          {"objects", nlohmann::json::array()}};
  for (const nlohmann::json& layer : map.value("layers", nlohmann::json::array()))
    for (const nlohmann::json& object : layer.value("objects", nlohmann::json::array()))
      found["objects"].push_back(by_name(object.value("properties", nlohmann::json::array())));
  return found;
}

TEST(TiledRoundTrip, EveryShippedRoomComesBackFromTiledWithItsPlacementsAndProperties) {
  if (!on_path("tiled")) GTEST_SKIP() << "the Tiled map editor is not installed (package tiled)";
  const std::string out = fresh_dir("tiled_roundtrip_");
  // Tiled wants a private runtime folder and keeps settings: give it its own, not the user's.
  const std::string home = fresh_dir("tiled_home_");
  chmod(home.c_str(), 0700);
  const std::string tiled = "QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=" + quoted(home) +
                            " XDG_CONFIG_HOME=" + quoted(home) + " tiled --export-map json ";
  const std::vector<std::string> rooms = shipped_rooms();
  ASSERT_GE(rooms.size(), 14u);
  for (const std::string& file : rooms) {
    SCOPED_TRACE(file);
    const std::string exported = out + fs::path(file).filename().string();
    const Shell run = run_shell(tiled + quoted(file) + " " + quoted(exported));
    ASSERT_EQ(run.status, 0) << run.output;

    const RoomRead ours = read_room_file(file, game_rules());
    const RoomRead theirs = read_room_file(exported, game_rules());
    ASSERT_TRUE(ours.room) << ours.error;
    ASSERT_TRUE(theirs.room) << theirs.error;
    EXPECT_EQ(theirs.room->name, ours.room->name);
    EXPECT_EQ(theirs.room->width, ours.room->width);
    EXPECT_EQ(theirs.room->height, ours.room->height);
    EXPECT_EQ(theirs.room->look, ours.room->look);
    const std::vector<Placement>& a = ours.room->placements;
    const std::vector<Placement>& b = theirs.room->placements;
    ASSERT_EQ(b.size(), a.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
      if (a[i].kind == b[i].kind && a[i].x == b[i].x && a[i].y == b[i].y) continue;
      ADD_FAILURE() << "placement #" << i + 1 << " (object " << a[i].source_id << ") came back as "
                    << game_rules().kind(b[i].kind).name << " at " << b[i].x << ", " << b[i].y;
      break;
    }
    // The buttons' labels, the information screen's text and the level's own properties.
    EXPECT_EQ(properties_of(json_of(exported)), properties_of(json_of(file)));
  }
}

// So that Tiled draws every object where and as large as the game does.
TEST(TiledRoundTrip, EveryShippedObjectIsAsLargeAsItsKindsImage) {
  for (const std::string& file : shipped_rooms()) {
    SCOPED_TRACE(file);
    const nlohmann::json map = json_of(file);
    ASSERT_TRUE(map.is_object());
    for (const nlohmann::json& layer : map["layers"]) {
      for (const nlohmann::json& object : layer["objects"]) {
        KindId kind = 0;
        ASSERT_TRUE(game_rules().find_kind(object.value("type", ""), &kind));
        const ImageArt image = kind_art(static_cast<Kind>(kind)).image;
        EXPECT_EQ(object.value("width", 0.0), image.width) << "object " << object["id"];
        EXPECT_EQ(object.value("height", 0.0), image.height) << "object " << object["id"];
      }
    }
  }
}

std::string levels_tool() {
  return "python3 " + quoted(kRoot + "/tools/levels.py");
}

TEST(TiledRoundTrip, TheRoomsAreUpToDateWithTheirLevelSources) {
  if (!on_path("python3")) GTEST_SKIP() << "python3 is not installed";
  const Shell run = run_shell("cd " + quoted(kRoot) + " && " + levels_tool() + " --check");
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.output, "");
}

// A new folder holding the shipped level sources, for the main menu, beside which a test writes
// its own.
std::string with_shipped_levels(const std::string& prefix) {
  const std::string dir = fresh_dir(prefix);
  for (const auto& entry : fs::directory_iterator(RITMO_ASSETS_DIR "/levels"))
    if (entry.path().extension() == ".level") fs::copy(entry.path(), dir + "/");
  return dir;
}

// Every statement and block of the format at once, built and then beaten by the solver: the
// rhythm notes meet their receptors, the token brings the avatar back, the pad clears its
// spikes, the ship leaves through its portals.
TEST(TiledRoundTrip, ALevelOfEveryBlockIsBuiltBeatable) {
  if (!on_path("python3")) GTEST_SKIP() << "python3 is not installed";
  const std::string dir = with_shipped_levels("every_block_");
  std::ofstream(dir + "BLOCKS.level") << R"(room BLOCKS
difficulty easy
music LIFE_SONG
background #202020 0
progress
spikes 40 1
jump-on 3:1 spikes 2
repeat 2 every=2b
  jump-on 4:1 spikes 1
end
rhythm 5:1
  note 2 left
  note 3 down
  note 4 right
  bomb 4.5 left
  note 6 left,right
  back 8
end
chain
  piece 150
  piece 160 floor+1
end
section 180
  pad 0
  spikes 2 3
end
speed 16:1 22
section 18:1
  jump-on 1:3 gap 3
  jump-on 2:3 spikes 2
end
section 20:1
  portal 0 O_NAVESITA count=2
  ceiling 0 60 6
  object188 20 floor rows=2
end
portal 22:1 O_NORMALSITO count=3
TEMA_MORADO 30s
finish 40s
)";
  const Shell build =
      run_shell(levels_tool() + " --levels " + quoted(dir) + " --rooms " + quoted(dir + "rooms"));
  ASSERT_EQ(build.status, 0) << build.output;
  const std::string room = dir + "rooms/BLOCKS.tmj";
  const Outcome check = run_ritmo({"check", room});
  EXPECT_EQ(check.status, 0) << check.err;
  const Outcome solve = run_ritmo({"solve", room, "--rooms", dir + "rooms", "--threads", "2"});
  EXPECT_EQ(solve.status, 0) << solve.err;
}

// A level written on the beat: the input the tool writes for it beats it, every press of that
// input falls on a half-beat of the track (128 beats a minute: 7.03 frames), and the progress
// markers reach the controller at each tenth of the run's time, not of its distance.
TEST(TiledRoundTrip, ALevelWrittenOnTheBeatIsBeatenByItsWrittenInputOnTheBeat) {
  if (!on_path("python3")) GTEST_SKIP() << "python3 is not installed";
  const std::string dir = with_shipped_levels("on_beat_");
  std::ofstream(dir + "BEAT.level") << R"(room BEAT
difficulty easy
music LIFE_SONG
background #202020 0
progress
jump-on 3:1 spikes 1
jump-on 4:1 spikes 2
jump-on 5:1 gap 3
speed 6:1 22
repeat 3 every=2b
  jump-on 7:1 spikes 2
end
rhythm 9:1
  note 2 left
  note 3 down,right
  back 6
end
speed 11:1 36
jump-on 12:1 spikes 3
jump-on 12:3 object188 floor rows=2
speed 13:1 50
finish 15:1
)";
  const std::string tool =
      levels_tool() + " --levels " + quoted(dir) + " --rooms " + quoted(dir + "rooms");
  const Shell build = run_shell(tool);
  ASSERT_EQ(build.status, 0) << build.output;
  const Shell script = run_shell(tool + " --script BEAT");
  ASSERT_EQ(script.status, 0) << script.output;
  std::ofstream(dir + "BEAT.txt") << script.output;

  const double half_beat = 30.0 * 60 / (2 * 128);
  std::istringstream lines(script.output);
  int presses = 0;
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    long frame = 0;
    std::string action;
    if (!(words >> frame >> action) || action != "key_down") continue;
    const double off = std::fmod(frame, half_beat);
    EXPECT_LE(std::min(off, half_beat - off), 1.0) << line;
    ++presses;
  }
  EXPECT_EQ(presses, 11);  // eight jumps, and three arrows of the rhythm section
  const Outcome solve = run_ritmo(
      {"solve", dir + "rooms/BEAT.tmj", "--rooms", dir + "rooms", "--script", dir + "BEAT.txt"});
  EXPECT_EQ(solve.status, 0) << solve.err;
  EXPECT_NE(solve.err.find("beats it"), std::string::npos) << solve.err;

  const Shell timeline = run_shell(tool + " --timeline BEAT");
  ASSERT_EQ(timeline.status, 0) << timeline.output;
  std::vector<long> tenths;
  std::istringstream rows(timeline.output);
  for (std::string row; std::getline(rows, row);) {
    long frame = 0;
    if (!(std::istringstream(row) >> frame)) continue;
    if (row.find("%)") != std::string::npos) tenths.push_back(frame);
  }
  ASSERT_EQ(tenths.size(), 10u) << timeline.output;
  // The last reaches the controller as the end reaches the avatar.
  for (std::size_t k = 0; k < tenths.size(); ++k)
    EXPECT_NEAR(tenths[k], tenths.back() * static_cast<double>(k + 1) / 10, 1.0)
        << "marker " << k + 1;
}

// Builds the shipped level sources in `dir`, from there: levels/ into rooms/.
Shell build_shipped_levels(const std::string& dir) {
  fs::create_directories(dir + "levels");
  for (const auto& entry : fs::directory_iterator(RITMO_ASSETS_DIR "/levels"))
    if (entry.path().extension() == ".level") fs::copy(entry.path(), dir + "levels/");
  return run_shell("cd " + quoted(dir) + " && " + levels_tool() + " --levels levels --rooms rooms");
}

// A room or the Tiled session kept elsewhere through a symlink stays a symlink, its target is
// written (whole, from beside it: no temporary file is left in either folder), and a folder in
// a file's place is refused in one line.
TEST(TiledRoundTrip, TheToolWritesThroughSymlinksAndReplacesNothingButFiles) {
  if (!on_path("python3")) GTEST_SKIP() << "python3 is not installed";
  const std::string plain = fresh_dir("levels_plain_");
  ASSERT_EQ(build_shipped_levels(plain).status, 0);
  const std::vector<std::string> built = listing(plain + "rooms");
  const struct {
    const char* what;
    std::string name;  // of the output in the way
    bool old_target;   // the symlink's target holds an old text; else it is not there yet
    int status;
    std::string output;
  } cases[] = {
      {"a room, a symlink to an old room", "LIFE.tmj", true, 0, ""},
      {"the session, a symlink to nothing yet", "ritmo.tiled-session", false, 0, ""},
      {"a folder in a room's place", "LIFE.tmj", false, 2,
       "rooms/LIFE.tmj: cannot write: Is a directory\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string dir = fresh_dir("levels_links_");
    fs::create_directories(dir + "rooms");
    fs::create_directories(dir + "elsewhere");
    if (c.status == 0) {
      fs::create_symlink("../elsewhere/" + c.name, dir + "rooms/" + c.name);
      if (c.old_target) std::ofstream(dir + "elsewhere/" + c.name) << "old\n";
    } else {
      fs::create_directories(dir + "rooms/" + c.name);
    }
    const Shell run = build_shipped_levels(dir);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.output, c.output);
    if (c.status != 0) continue;
    std::vector<std::string> linked = built;
    std::replace(linked.begin(), linked.end(), c.name, c.name + " -> ../elsewhere/" + c.name);
    EXPECT_EQ(listing(dir + "rooms"), linked);
    EXPECT_EQ(listing(dir + "elsewhere"), std::vector<std::string>{c.name});
    EXPECT_EQ(slurp(dir + "elsewhere/" + c.name), slurp(plain + "rooms/" + c.name));
  }
}

TEST(TiledRoundTrip, ABadLevelSourceIsRefusedInOneLineAndNothingIsWritten) {
  if (!on_path("python3")) GTEST_SKIP() << "python3 is not installed";
  const std::string header =
      "room BAD\ndifficulty easy\nmusic LIFE_SONG\nbackground #101010 0\n";  // lines 1 to 4
  const struct {
    const char* what;
    std::string source;
    std::string error;  // after "BAD.level"
  } cases[] = {
      {"an unknown kind", header + "O_PICO_2 30\nfinish 100\n",
       ":5: unknown kind or statement 'O_PICO_2'"},
      {"no end", header + "spikes 30 1\n", ": no 'finish' line: the level has no end"},
      {"no music", "room BAD\ndifficulty easy\nbackground #101010\nfinish 100\n",
       ": no 'music' line (the level's music kind)"},
      {"a music kind that is not one", "room BAD\ndifficulty easy\nmusic O_PICO_02\n",
       ":3: 'O_PICO_02' is not a music kind"},
      {"a room named unlike its file", "room GOOD\n",
       ":1: the room 'GOOD' must be in a file named GOOD.level"},
      {"a place that is no number", header + "spikes thirty 1\nfinish 100\n",
       ":5: a place along the level (cells, beats like 12b or 4:3, or a time like 12s) must be a "
       "number, not 'thirty'"},
      {"a gap too narrow to fall into", header + "gap 30 2\nfinish 100\n",
       ":5: a gap of 2 cells at speed 15 passes under the avatar before it can fall in: make it "
       "at least 3 wide"},
      {"a wider gap needed at a higher speed", header + "speed 2:1 29\ngap 40 3\nfinish 100\n",
       ":6: a gap of 3 cells at speed 29 passes under the avatar before it can fall in: make it "
       "at least 4 wide"},
      {"a block left open", header + "rhythm 30\n  note 2 left\nfinish 100\n",
       ":5: 'rhythm' block has no 'end'"},
      {"a rhythm section that never gives the avatar back",
       header + "rhythm 30\n  note 2 left\nend\nfinish 100\n",
       ":5: the rhythm block has no 'back' line: the avatar would never return"},
      {"a note after the avatar is back", header + "rhythm 30\n  back 4\n  note 6 down\nend\n",
       ":7: a note on beat 6 comes after the avatar is back (beat 4): the section is over by then"},
      {"a speed trigger where no avatar can fire it",
       header + "rhythm 2:1\n  back 8\nend\nspeed 3:1 22\nfinish 100\n",
       ":8: the speed trigger lies inside the rhythm section of line 5, where there is no avatar "
       "to fire it"},
      {"a chain whose finale would remove the level end",
       header + "chain stage=O_TARGET_04\n  piece 30\n  piece 40\nend\nfinish 100\n",
       ":5: 2 pieces can finish the chain from O_TARGET_04, and its finale removes the level end: "
       "give fewer than 2"},
      {"a guide that passes below the level controller", header + "O_GUIA_01 30 18\nfinish 100\n",
       ":5: O_GUIA_01 at y=720 passes above or below the level controller, which it must reach"},
      {"a tempo of its own", header + "bpm 120\nfinish 100\n",
       ":5: the tempo comes from the track's score, not a 'bpm' line: places in beats and rhythm "
       "sections follow the music the level plays"},
      {"a portal off the bars", header + "portal 9b O_NAVESITA\nfinish 100\n",
       ":5: O_NAVESITA reaches the avatar on beat 9.00, not on a bar: changes of form, speed and "
       "look go on the bars of the track (the nearest are 3:1 and 4:1)"},
      {"a rhythm section off the beat", header + "rhythm 33\n  back 4\nend\nfinish 100\n",
       ":5: the rhythm section starts on beat 4.55: start it on a beat of the track (a place like "
       "12b or 4:1), so that its notes are on the music's"},
      {"a beat inside a block placed in cells", header + "section 30\n  spikes 2b 1\nend\n",
       ":6: a beat or a time ('2b') cannot stand inside a block placed in cells: give cells "
       "there"},
      {"a bar counted from 0", header + "spikes 0:1 1\nfinish 100\n",
       ":5: '0:1': bars count from 1, and beats of a bar from 1 to 4"},
      {"a jump where the avatar does not jump",
       header + "portal 2:1 O_NAVESITA\njump-on 3:1 spikes 1\nfinish 100\n",
       ":6: jump-on at 3:1: the avatar has the form of O_NAVESITA there, which does not jump; give "
       "lead=FRAMES from the press to what it clears"},
      {"a jump over ground", header + "jump-on 3:1 ground 2\nfinish 100\n",
       ":5: jump-on clears spikes, a gap or a hazard kind, not 'ground'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string dir = fresh_dir("bad_level_");
    std::ofstream(dir + "BAD.level") << c.source;
    const Shell run =
        run_shell("cd " + quoted(dir) + " && " + levels_tool() + " --levels . --rooms rooms");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.output, "BAD.level" + c.error + "\n");
    EXPECT_FALSE(fs::exists(dir + "rooms")) << "nothing is written";
  }
}

}  // namespace
}  // namespace ritmo
