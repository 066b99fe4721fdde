// The play session both front ends run: its step clock, the scene it shows between two steps,
// and the input script it plays into the game.
#include "session/play_session.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine_rig.h"
#include "game/game_rules.h"

namespace ritmo::testing {
namespace {

constexpr double kStep = 1.0 / kFramesPerSecond;

// A glider that moves right 4 pixels a step; a door that the Up key opens onto room B, where the
// glider starts a little behind where it stood, close enough to seem to glide back; a listener
// that notes the frames in which Up is pressed.
struct Sessions : ::testing::Test {
  Rig rig;
  KindId glider = rig.kind("glider");
  KindId door = rig.kind("door");
  KindId listener = rig.kind("listener");

  void SetUp() override {
    // Only the glider is drawn.
    rig.rules.kind(door).image = rig.rules.kind(listener).image = kNoImage;
    rig.rules.kind(glider).on_step = [](World& w, InstanceId self) {
      w.set_position(self, w.at(self).x() + 4, w.at(self).y());
    };
    rig.rules.kind(door).inputs.push_back(
        {Button::Up, Edge::Pressed, false, [](World& w, InstanceId) { w.go_to("B"); }});
    rig.rules.kind(listener).inputs.push_back(
        {Button::Up, Edge::Pressed, false, [](World& w, InstanceId) {
           log().push_back("Up in frame " + std::to_string(w.frame()));
         }});
    rig.room("B", {{glider, 106, 50}});
  }

  PlaySession start(std::vector<Placement> placements) {
    return PlaySession(rig.rules, rig.rooms, 1, rig.room("A", std::move(placements)));
  }

  // Where the session shows the glider, `blend` of the way from the previous step to the last.
  static double glider_x(const PlaySession& session, double blend) {
    DrawList shown;
    session.shown(blend, shown);
    EXPECT_EQ(shown.sprites.size(), 1u);
    return shown.sprites.empty() ? -1 : shown.sprites[0].x;
  }
};

TEST_F(Sessions, OwesAStepEachStepsTimeAndCatchesUpAtMostFiveAfterAStall) {
  struct Case {
    const char* what;
    std::vector<double> elapsed;  // the seconds passed in, one advance each
    std::vector<int> due;         // the steps each advance makes due
  };
  const std::vector<Case> cases = {
      {"a new session owes its first step at once", {0}, {1}},
      {"each step's time owes one more", {0, kStep, 2.5 * kStep}, {1, 1, 2}},
      {"four steps' time at once", {0, 4 * kStep}, {1, 4}},
      {"a stall of ten seconds runs five steps and lets the rest go", {0, 10, 0}, {1, 5, 0}},
      {"after an hour's stall the next step comes on time", {0, 3600, kStep}, {1, 5, 1}},
      {"time going backwards owes nothing", {0, -1}, {1, 0}},
  };
  for (const Case& c : cases) {
    PlaySession session = start({{glider, 100, 50}});
    std::vector<int> due;
    for (const double seconds : c.elapsed) due.push_back(session.advance(seconds));
    EXPECT_EQ(due, c.due) << c.what;
    EXPECT_GE(session.blend(), 0) << c.what;
    EXPECT_LT(session.blend(), 1) << c.what;
  }
  static_assert(kMaxCatchUp == 5);
}

// Row by row: one step, with or without Up pressed before it, and where the glider shows at the
// start of the moment after it and halfway through.
TEST_F(Sessions, GlidesBetweenStepsButNotIntoARoomJustStarted) {
  struct Row {
    const char* what;
    bool press_up;
    double x_at_start, x_halfway;
  };
  const std::vector<Row> rows = {
      {"room A starts: nothing to glide from", false, 104, 104},
      {"the glider moves on", false, 104, 106},
      {"Up opens the door; room B starts after the step", true, 108, 110},
      {"room B starts: nothing to glide from", false, 110, 110},
      {"the glider moves on in room B", false, 110, 112},
  };
  PlaySession session = start({{glider, 100, 50}, {door, 0, 0}});
  for (const Row& row : rows) {
    if (row.press_up) session.input().press(Button::Up);
    session.step();
    if (row.press_up) session.input().release(Button::Up);
    EXPECT_DOUBLE_EQ(glider_x(session, 0), row.x_at_start) << row.what;
    EXPECT_DOUBLE_EQ(glider_x(session, 0.5), row.x_halfway) << row.what;
  }
  EXPECT_EQ(session.world().room_name(), "B");
  EXPECT_EQ(session.steps(), rows.size());
}

TEST_F(Sessions, AStepNotDrawnLeavesTheSceneAsItWas) {
  PlaySession session = start({{glider, 100, 50}});
  session.step();
  session.step();
  session.step(/*draw=*/false);
  EXPECT_DOUBLE_EQ(session.world().at(1).x(), 112);
  EXPECT_DOUBLE_EQ(glider_x(session, 0.5), 106);
  session.step();
  EXPECT_DOUBLE_EQ(glider_x(session, 0.5), 112) << "from the last drawn step to this one";
  EXPECT_EQ(session.steps(), 4u);
}

TEST_F(Sessions, AStepThatFindsAFaultCountsAndLeavesTheLastSceneShown) {
  rig.rules.kind(door).inputs[0].handler = [](World& w, InstanceId) { w.go_to("NOWHERE"); };
  PlaySession session = start({{glider, 100, 50}, {door, 0, 0}});
  session.step();
  session.input().press(Button::Up);
  session.step();
  session.step();
  EXPECT_NE(session.world().fault(), "");
  EXPECT_EQ(session.steps(), 3u);
  EXPECT_DOUBLE_EQ(glider_x(session, 0.5), 106);
}

// The script's frames count the session's steps from its start, wherever the script begins.
TEST_F(Sessions, PlaysAScriptsEventsBeforeTheStepOfTheirFrame) {
  struct Case {
    const char* what;
    std::string script;
    int steps_before;  // the steps run before the script is handed over
    std::vector<std::string> heard;
  };
  const std::vector<Case> cases = {
      {"from the start", "3 key_down Up\n", 0, {"Up in frame 3"}},
      {"a press, its release and another press",
       "2 key_down Up\n4 key_up Up\n6 key_down Up\n",
       0,
       {"Up in frame 2", "Up in frame 6"}},
      {"handed over mid-game", "5 key_down Up\n", 2, {"Up in frame 5"}},
      {"two events in one frame", "4 key_down Up\n4 key_up Up\n", 1, {"Up in frame 4"}},
  };
  for (const Case& c : cases) {
    PlaySession session = start({{listener, 0, 0}});
    log().clear();
    for (int s = 0; s < c.steps_before; ++s) session.step();
    const InputScript script = parse_input_script(c.script, "taps.txt");
    ASSERT_EQ(script.error, "") << c.what;
    session.play_script(script);
    while (session.steps() < 8) session.step();
    EXPECT_EQ(log(), c.heard) << c.what;
  }
}

}  // namespace
}  // namespace ritmo::testing
