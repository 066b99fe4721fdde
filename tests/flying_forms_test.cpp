// The ship, the crazy ship and the flying cloud: how each press or hold moves them, how they sit
// on a floor, and the trail each one leaves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kinds/kinds.h"
#include "kinds/roles.h"
#include "level_rig.h"

namespace ritmo::testing {
namespace {

constexpr double kFloorTop = 600;
constexpr double kOnFloor = kFloorTop - kFormSize;

std::vector<double> series(double first, double step, int n) {
  std::vector<double> v;
  for (int i = 0; i < n; ++i) v.push_back(first + step * i);
  return v;
}
std::vector<double> joined(std::vector<double> a, const std::vector<double>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
// A press in the first frame, nothing afterwards.
std::vector<bool> press_then_idle(int frames) {
  std::vector<bool> held(static_cast<std::size_t>(frames), false);
  held[0] = true;
  return held;
}
std::vector<bool> all(bool held, int frames) {
  return std::vector<bool>(static_cast<std::size_t>(frames), held);
}

// Starts a level holding one form, in the open or resting on a floor. The first frame lets the
// form set its own pull, as it does on arriving; the avatar is then put at rest, so the frames
// that follow start from rest with the form's own rules in force.
Level& at_rest(Level& level, Kind form, bool on_floor) {
  level.put(form, kX, on_floor ? kOnFloor : kAir);
  if (on_floor) level.floor(kFloorTop);
  level.start();
  level.world().at(kAvatar).stop();
  return level;
}

TEST(FlyingFormsMotion, PressesHoldsAndFallsMoveByExactFigures) {
  struct Case {
    std::string what;
    Kind form;
    bool on_floor;
    std::vector<bool> held;     // the control, frame by frame
    std::vector<double> moves;  // pixels moved down in each of those frames; negative is up
  };
  const std::vector<Case> cases = {
      // Up 15.5 down to 0.5: 88 above after 11 frames, then falling 1, 2.5, 4.
      {"ship pressed in the air", role::ship, false, press_then_idle(14),
       joined(series(-15.5, 1.5, 11), {1, 2.5, 4})},
      // No pull in the frame of the press: 17, then 15.5 down to 0.5, 105 above after 12.
      {"ship pressed on a floor", role::ship, true, press_then_idle(14),
       joined(joined({-17}, series(-15.5, 1.5, 11)), {1, 2.5})},
      // 1.5 more every frame up to 45, then the cap of 44 plus the pull.
      {"ship falling", role::ship, false, all(false, 33),
       joined(series(1.5, 1.5, 30), {45.5, 45.5, 45.5})},
      {"crazy ship pressed in the air", Kind::nave_locasss, false, press_then_idle(14),
       joined(series(15.5, -1.5, 11), {-1, -2.5, -4})},
      // Pushed into the floor, put back and stopped, press after press.
      {"crazy ship pressed on a floor",
       Kind::nave_locasss,
       true,
       {true, false, true, false, true, false},
       {0, 0, 0, 0, 0, 0}},
      // Falls upward with no limit: the cap acts only on downward speeds.
      {"crazy ship falling", Kind::nave_locasss, false, all(false, 40), series(-1.5, -1.5, 40)},
      {"cloud falling", Kind::Nuve_voladora, false, all(false, 30), series(1, 1, 30)},
      {"cloud held", Kind::Nuve_voladora, false, all(true, 30), series(-1, -1, 30)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Level level;
    at_rest(level, c.form, c.on_floor);
    const std::vector<double> moves = vertical_moves(level, kAvatar, c.held);
    ASSERT_EQ(moves.size(), c.moves.size());
    for (std::size_t f = 0; f < moves.size(); ++f)
      EXPECT_DOUBLE_EQ(moves[f], c.moves[f]) << "frame " << f + 1;
    EXPECT_EQ(level.world().at(kAvatar).kind, id(c.form));
  }
}

TEST(FlyingFormsMotion, APressSetsTheShipsSpeedInsteadOfAddingToIt) {
  Level level;
  level.put(role::ship, kX, kAir).start();
  for (int f = 0; f < 19; ++f) level.step();
  ASSERT_DOUBLE_EQ(level.world().at(kAvatar).vspeed, 30);
  const double before = level.world().at(kAvatar).y();
  level.step(true);
  // -17 and then the pull: it rises at once instead of slowing its fall to 14.5.
  EXPECT_DOUBLE_EQ(level.world().at(kAvatar).y() - before, -15.5);
}

TEST(FlyingFormsMotion, TheCloudsSpeedChangesByExactlyOneEveryFrame) {
  Level level;
  at_rest(level, Kind::Nuve_voladora, false);
  for (int f = 1; f <= 10; ++f) {
    level.step(true);
    EXPECT_DOUBLE_EQ(level.world().at(kAvatar).vspeed, -f) << "held frame " << f;
  }
  double before = level.world().at(kAvatar).y();
  for (int f = 1; f <= 10; ++f) {
    level.step(false);
    EXPECT_DOUBLE_EQ(level.world().at(kAvatar).vspeed, f - 10) << "released frame " << f;
  }
  EXPECT_DOUBLE_EQ(level.world().at(kAvatar).y() - before, -45);  // 9 + 8 + ... + 1 + 0
  before = level.world().at(kAvatar).y();
  level.step(false);
  EXPECT_DOUBLE_EQ(level.world().at(kAvatar).y() - before, 1);
}

TEST(FlyingFormsMotion, TheCrazyShipStaysOnAFloorUntilTheFloorScrollsAway) {
  // Three strips, 480 pixels in all, reaching 280 pixels past the avatar's right edge.
  Level level;
  level.put(Kind::nave_locasss, kX, kOnFloor).floor(kFloorTop, 0, 480);
  level.start();
  bool held = false;
  for (int f = 2; f <= 12; ++f) {
    held = !held;
    level.step(held);
    EXPECT_DOUBLE_EQ(level.world().at(kAvatar).y(), kOnFloor) << "frame " << f;
    EXPECT_DOUBLE_EQ(level.world().at(kAvatar).vspeed, 0) << "frame " << f;
  }
  // The strips' right edge passes the avatar's left edge in frame 19; from the next frame on the
  // place below is free and the upward pull acts.
  while (level.world().frame() < 19) level.step();
  EXPECT_DOUBLE_EQ(level.world().at(kAvatar).y(), kOnFloor);
  EXPECT_EQ(vertical_moves(level, kAvatar, all(false, 3)), (std::vector<double>{-1.5, -3, -4.5}));
}

TEST(FlyingFormsTrail, EveryFlyingFormLeavesOneParticlePerFrameInTheAirAndOnTheGround) {
  struct Case {
    Kind form, trail;
    double speed;  // leftward
  };
  const Kind trails[] = {Kind::O_TRAIL_01, Kind::O_TRAIL_02, Kind::O_TRAIL_03, Kind::O_TRAIL_04,
                         Kind::O_TRAIL_05, Kind::O_TRAIL_06, Kind::O_TRAIL_07, Kind::O_TRAIL_08};
  for (const Case& c :
       {Case{role::ship, Kind::O_TRAIL_01, 10}, Case{Kind::nave_locasss, Kind::O_TRAIL_05, 20},
        Case{Kind::Nuve_voladora, Kind::O_TRAIL_06, 10}}) {
    for (bool on_floor : {false, true}) {
      SCOPED_TRACE(std::string(kind_name(c.form)) + (on_floor ? " on a floor" : " in the air"));
      Level level;
      level.put(c.form, kX, on_floor ? kOnFloor : kAir);
      if (on_floor) level.floor(kFloorTop);
      level.start();
      for (std::size_t frame = 1; frame <= 6; ++frame) {
        if (frame > 1) level.step();
        const World& w = level.world();
        std::size_t particles = 0;
        for (Kind t : trails) particles += w.count(id(t));
        EXPECT_EQ(particles, frame);
        EXPECT_EQ(w.count(id(c.trail)), frame);
        // The newest particle starts where the avatar stood before it moved and has already
        // made its first move.
        const Instance* newest = nullptr;
        for (const Instance& in : w.instances())
          if (in.alive && in.kind == id(c.trail)) newest = &in;
        ASSERT_NE(newest, nullptr);
        EXPECT_DOUBLE_EQ(newest->x(), kX - c.speed);
        EXPECT_DOUBLE_EQ(newest->y(), w.at(kAvatar).previous_y());
        for (const Instance& in : w.instances()) {
          if (in.kind != id(c.trail)) continue;
          EXPECT_DOUBLE_EQ(in.hspeed, -c.speed);
          EXPECT_DOUBLE_EQ(in.vspeed, 0);
        }
      }
      if (on_floor) {
        EXPECT_DOUBLE_EQ(level.world().at(kAvatar).y(), kOnFloor);
      }
    }
  }
}

}  // namespace
}  // namespace ritmo::testing
