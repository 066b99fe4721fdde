// Scenery moving with the scroll is brought up to date only when read. These tests hold it to
// what moving every instance one frame at a time would give, double for double, and check that
// contacts and solid tests still find it after it has been left alone for a long time and while
// the group breaks up in the middle of a frame.
#include <gtest/gtest.h>

#include <cmath>

#include "engine_rig.h"

namespace ritmo {
namespace {

using testing::log;
using testing::no_input;
using testing::Rig;

struct Drift {
  const char* what;
  double x;
  double hspeed;
  double anim_speed;
};

// One frame of motion and animation done the plain way, as a reference.
struct Reference {
  double x, xprev, index;
  void step(double hspeed, double speed, int frames) {
    xprev = x;
    x += hspeed;
    index += speed;
    if (index >= frames || index < 0) index = std::fmod(std::fmod(index, frames) + frames, frames);
  }
};

// Drawn, the scenery in view is read every frame; undrawn, only at the checks, many frames apart.
class ScrollGroupDrawn : public ::testing::TestWithParam<bool> {};

TEST_P(ScrollGroupDrawn, PositionsAndFramesEqualStepByStepMotion) {
  const bool drawn = GetParam();
  const Drift cases[] = {
      {"whole place, group speed", 100, -15, 1},
      {"fractional place", 0.1, -15, 1},
      {"fractional place, standing still", 0.1, 0, 1},
      {"negative zero place", -0.0, -15, 1},
      {"another whole speed", 37, -7, 1},
      {"fractional speed", 12, -0.3, 1},
      {"fractional place and speed", 0.1, -0.7, 1},
      {"half-pixel place", 20.5, -15, 1},
      {"fractional animation", 40, -15, 0.5},
      {"animation by a third of a frame", 45, -15, 1.0 / 3},
      {"animation by a tenth, backwards", 50, -15, -0.1},
      {"fractional place and animation", 0.1, -0.7, 0.3},
      {"backwards animation", 60, -15, -1},
      {"place too far for exact sums", 1e15, -15, 1},
  };
  constexpr int kFrames = 4;
  Rig rig;
  KindDef def;
  def.name = "scenery";
  def.image = rig.rules.add_image({"scenery", 10, 10, kFrames});
  const KindId scenery = rig.rules.add_kind(def);
  std::vector<Placement> placements;
  for (const Drift& d : cases) placements.push_back({scenery, d.x, 0, 0});
  World w = rig.start(rig.room("R", placements));
  w.step(no_input(), drawn);
  std::vector<Reference> refs;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    Instance& in = w.at(static_cast<InstanceId>(i + 1));
    in.set_hspeed(cases[i].hspeed);
    in.look.speed = cases[i].anim_speed;
    refs.push_back({in.x(), in.previous_x(), in.look.index});
  }
  for (int n : {1, 29, 700}) {
    for (int f = 0; f < n; ++f) {
      w.step(no_input(), drawn);
      for (std::size_t i = 0; i < std::size(cases); ++i)
        refs[i].step(cases[i].hspeed, cases[i].anim_speed, kFrames);
    }
    for (std::size_t i = 0; i < std::size(cases); ++i) {
      SCOPED_TRACE(cases[i].what);
      const Instance& in = std::as_const(w).at(static_cast<InstanceId>(i + 1));
      EXPECT_EQ(in.x(), refs[i].x) << "after " << n << " more frames";
      EXPECT_EQ(std::signbit(in.x()), std::signbit(refs[i].x));
      EXPECT_EQ(in.previous_x(), refs[i].xprev);
      EXPECT_EQ(in.look.index, refs[i].index);
    }
  }
}
INSTANTIATE_TEST_SUITE_P(ScrollGroup, ScrollGroupDrawn, ::testing::Bool(),
                         [](const auto& p) { return p.param ? "Drawn" : "Undrawn"; });

// A solid block scrolls towards a probe that tests the place just ahead of itself at the end of
// every frame. A trigger that scrolls with it makes both faster when the probe touches it, which
// ends the group in the middle of the contact step, before the index is built again.
struct Corridor {
  static constexpr double kBlockStart = 100000;
  Rig rig;
  KindId probe, block, trigger;
  static inline KindSet scrolling;
  static void test_ahead(World& w, InstanceId self) {
    log().push_back(w.place_free(self, 10, 0) ? "free" : "blocked");
  }
  static void speed_up(World& w, InstanceId, InstanceId) {
    w.for_each(scrolling, [](Instance& in) { in.set_hspeed(-20); });
  }
  Corridor() {
    probe = rig.kind("probe");
    block = rig.kind("block", {0, 0, 10, 10}, true);
    trigger = rig.kind("trigger", {0, -100, 10, 100});
    rig.rules.kind(probe).on_end_step = test_ahead;
    rig.rules.on_contact(probe, trigger, speed_up);
    scrolling = {};
    for (KindId k : {block, trigger}) {
      scrolling.set(k);
      rig.rules.kind(k).on_create = [](World& w, InstanceId self) { w.at(self).set_hspeed(-10); };
    }
  }
};

TEST(ScrollGroup, SolidTestsFindBlocksLeftAloneForLongAndWhileTheGroupEnds) {
  // After n frames the block's left edge is at 100,000 - 10 n: inside the probe's test, [10, 20),
  // in frame 9,999 only. The trigger placed 10 to the left of the block meets the probe in that
  // same frame, and from then on both scroll at 20.
  const struct {
    const char* what;
    double trigger_x;
  } cases[] = {
      {"the trigger far away", -1e6},
      {"the group ends as the block arrives", Corridor::kBlockStart - 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Corridor k;
    World w = k.rig.start(k.rig.room("R", {{k.probe, 0, 0, 0},
                                           {k.block, Corridor::kBlockStart, 0, 0},
                                           {k.trigger, c.trigger_x, 0, 0}}));
    std::vector<int> blocked;
    for (int f = 1; f <= 10005; ++f) {
      log().clear();
      w.step(no_input());
      ASSERT_EQ(log().size(), 1u);
      if (log()[0] == "blocked") blocked.push_back(f);
    }
    EXPECT_EQ(blocked, std::vector<int>{9999});
  }
}

// A copy is a world of its own: taking the block out of the probe's way in the original after
// the copy was made changes nothing in the copy's solid tests, and the other way round.
TEST(ScrollGroup, ACopyTestsPlacesAmongItsOwnInstances) {
  Corridor k;
  World original = k.rig.start(k.rig.room(
      "R", {{k.probe, 0, 0, 0}, {k.block, Corridor::kBlockStart, 0, 0}, {k.trigger, -1e6, 0, 0}}));
  for (int f = 1; f <= 9000; ++f) original.step(no_input());
  World copy = original;
  original.set_position(2, Corridor::kBlockStart, 1e6);
  World* worlds[] = {&original, &copy};
  std::vector<int> blocked[2];
  for (int f = 9001; f <= 10005; ++f) {
    for (std::size_t i = 0; i < 2; ++i) {
      log().clear();
      worlds[i]->step(no_input());
      ASSERT_EQ(log().size(), 1u);
      if (log()[0] == "blocked") blocked[i].push_back(f);
    }
  }
  EXPECT_EQ(blocked[0], std::vector<int>{});
  EXPECT_EQ(blocked[1], std::vector<int>{9999});
}

// Comparing worlds reads scenery where it is now, however it is stored: whether it rides with the
// group or moves on its own for a while, and since when it rides.
TEST(ScrollGroup, WorldsCompareByWhereTheirSceneryIsNow) {
  const struct {
    const char* what;
    void (*change)(World&);
    int frames_after;
    bool same;
  } cases[] = {
      {"scenery read for writing, then riding again", [](World& w) { w.at(2); }, 5, true},
      {"scenery read for writing just now", [](World& w) { w.at(2); }, 0, true},
      {"the oldest scenery a pixel off",
       [](World& w) { w.set_position(2, w.at(2).x() + 1, w.at(2).y()); }, 5, false},
      {"the newest scenery a frame on", [](World& w) { w.at(4).look.index = 3; }, 5, false},
      {"the mover a pixel off", [](World& w) { w.set_position(1, w.at(1).x(), w.at(1).y() + 1); },
       5, false},
  };
  Rig rig;
  KindDef def;
  def.name = "scenery";
  def.image = rig.rules.add_image({"scenery", 10, 10, 4});
  def.on_create = [](World& w, InstanceId self) { w.at(self).set_hspeed(-10); };
  const KindId scenery = rig.rules.add_kind(def);
  const KindId mover = rig.kind("mover");
  rig.rules.kind(mover).on_step = [](World& w, InstanceId self) { w.at(self).set_vspeed(1); };
  const RoomLayout& room = rig.room(
      "R", {{mover, 0, 0, 0}, {scenery, 100, 0, 0}, {scenery, 200, 0, 0}, {scenery, 300, 0, 0}});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    World a = rig.start(room);
    for (int f = 0; f < 10; ++f) a.step(no_input());
    World b = a;
    c.change(b);
    for (int f = 0; f < c.frames_after; ++f) {
      a.step(no_input());
      b.step(no_input());
    }
    EXPECT_EQ(a.same_state(b), c.same);
    EXPECT_EQ(b.same_state(a), c.same);
  }
}

}  // namespace
}  // namespace ritmo
