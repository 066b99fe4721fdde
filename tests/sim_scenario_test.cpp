// Small levels played through the real simulator, checked from its JSON lines.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "run_binary.h"

namespace ritmo {
namespace {

struct Object {
  const char* kind;
  double x, y;
};

// Writes a Tiled map holding `objects` plus a floor along y 600, and returns its path.
std::string write_level(const std::string& name, const std::vector<Object>& objects) {
  Json layer = {{"type", "objectgroup"}, {"name", "level"}, {"objects", Json::array()}};
  int next_id = 1;
  auto add = [&](const char* kind, double x, double y) {
    layer["objects"].push_back({{"id", next_id++}, {"type", kind}, {"x", x}, {"y", y}});
  };
  for (double x = 0; x < 4000; x += 160) add("O_PISO_01", x, 600);
  for (const Object& o : objects) add(o.kind, o.x, o.y);
  const Json map = {{"type", "map"},    {"width", 100},     {"height", 18},
                    {"tilewidth", 40},  {"tileheight", 40}, {"nextobjectid", next_id},
                    {"layers", {layer}}};
  const std::string path = fresh_dir("scenario_") + name + ".tmj";
  std::ofstream(path) << map.dump();
  return path;
}

std::string write_input(const std::string& name, const std::string& text) {
  const std::string path = fresh_dir("scenario_") + name + ".txt";
  std::ofstream(path) << text;
  return path;
}

// The traced avatar of a frame, whatever form it has.
const Json& avatar(const Json& frame) {
  EXPECT_EQ(frame["instances"].size(), 1u) << frame.dump();
  return frame["instances"][0];
}

bool has_event(const Json& frame, const std::string& event) {
  for (const Json& e : frame["events"])
    if (e["event"] == event) return true;
  return false;
}

TEST(SimScenario, SpawnFallLandJumpDieOnASpikeAndRestartAfterFortyFrames) {
  const std::string room = write_level(
      "run", {{"reinicio", 0, 0},
              {"TELEP_NORMAL", 320, 400},
              {"change_teleport", 320, 400},
              // Its edge reaches the avatar's column in frame 47, after the jump has landed.
              {"O_PICO_02", 1040, 560}});
  const std::string input = write_input("run", "20 key_down Up\n30 key_up Up\n");
  const Outcome run = run_ritmo({"sim", "--room", room, "--input", input, "--frames", "100"});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<Json> f = frames_of(run);
  ASSERT_EQ(f.size(), 100u);
  auto at = [&](int frame) -> const Json& {
    return avatar(f[static_cast<std::size_t>(frame - 1)]);
  };

  // The marker becomes the avatar in the first frame, at rest, then it falls under its pull.
  EXPECT_EQ(at(1)["kind"], "NORMAL");
  EXPECT_EQ(at(1)["y"], 400);
  EXPECT_EQ(at(2)["y"], 403.5);
  EXPECT_EQ(at(3)["y"], 410.5);
  // It lands on the floor and stands still until the control is held.
  EXPECT_EQ(at(19)["vspeed"], 0);
  const double ground = at(19)["y"];
  EXPECT_LE(ground + 40, 600);
  EXPECT_GT(ground + 40, 599);
  // Holding Up jumps at once: up 23, then 19.5.
  EXPECT_EQ(ground - at(20)["y"].get<double>(), 23);
  EXPECT_EQ(at(21)["vspeed"], -19.5);

  // The spike kills it in frame 47; the dead avatar counts to 40 and restarts the level.
  EXPECT_EQ(at(46)["kind"], "NORMAL");
  EXPECT_EQ(at(47)["kind"], "O_MUERTE_01");
  for (int k = 1; k < 40; ++k) {
    EXPECT_EQ(f[static_cast<std::size_t>(47 + k - 1)]["reloj"], k);
    EXPECT_FALSE(has_event(f[static_cast<std::size_t>(47 + k - 1)], "advert"));
  }
  EXPECT_TRUE(has_event(f[86], "advert"));  // frame 87, the 40th after the contact
  EXPECT_TRUE(has_event(f[87], "room_start"));
  EXPECT_EQ(f[87]["reloj"], 0);
  EXPECT_EQ(at(88)["kind"], "NORMAL");
  EXPECT_EQ(at(88)["y"], 400);
}

TEST(SimScenario, TheLevelSpeedsUpAndTheAvatarBecomesAShipThenAnArrow) {
  const std::string room = write_level("portals", {{"TELEP_NORMAL", 320, 560},
                                                   {"change_teleport", 320, 560},
                                                   {"EL_CAMBIO_X1", 640, 0},  // reached in frame 19
                                                   {"O_NAVESITA", 1200, 480},
                                                   {"O_FLECHITA", 2000, 480}});
  const Outcome run = run_ritmo({"sim", "--room", room, "--frames", "84", "--trace",
                                 "NORMAL,object48,object25,O_MUERTE_01,object206"});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<Json> f = frames_of(run);
  ASSERT_EQ(f.size(), 84u);
  auto at = [&](int frame) -> const Json& {
    return avatar(f[static_cast<std::size_t>(frame - 1)]);
  };

  const Outcome floor_run =
      run_ritmo({"sim", "--room", room, "--frames", "21", "--trace", "O_PISO_01"});
  const std::vector<Json> floor = frames_of(floor_run);
  auto floor_x = [&](int frame) {
    return floor[static_cast<std::size_t>(frame - 1)]["instances"][0]["x"].get<double>();
  };
  EXPECT_EQ(floor_x(18) - floor_x(19), 15);  // the trigger fires in the contact step of frame 19
  EXPECT_EQ(floor_x(19) - floor_x(20), 22);  // and the new speed acts from the next frame on
  EXPECT_EQ(floor_x(20) - floor_x(21), 22);

  // The ship portal reaches the avatar at 22 pixels per frame: it turns into the ship in place.
  EXPECT_EQ(at(44)["kind"], "NORMAL");
  EXPECT_EQ(at(45)["kind"], "object48");
  EXPECT_EQ(at(45)["x"], 320);
  // The arrow portal replaces it: the portal, where it stood, becomes the arrow, which from
  // then on moves only down at 10, never sideways.
  EXPECT_EQ(at(80)["kind"], "object48");
  const Json& arrow = at(81);
  EXPECT_EQ(arrow["kind"], "object25");
  EXPECT_EQ(arrow["y"], 480);
  EXPECT_EQ(arrow["hspeed"], 0);
  EXPECT_EQ(arrow["gravity"], 0);
  EXPECT_EQ(at(82)["x"], arrow["x"]);
  EXPECT_EQ(at(82)["y"], 490);
  EXPECT_EQ(at(83)["y"], 500);
}

}  // namespace
}  // namespace ritmo
