// The five forms that run on floors and ceilings: how they fall, jump, land, take the pads and
// switch, and what they die on, leave by or ignore.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine_rig.h"
#include "kinds/kinds.h"
#include "kinds/roles.h"
#include "level_rig.h"

namespace ritmo::testing {
namespace {

// The avatar keeps its place on the screen while the level scrolls past.
constexpr double kFloorTop = 400;
constexpr double kOnFloor = kFloorTop - kFormSize;
constexpr double kCeilingBottom = 100;
constexpr double kUnderCeiling = kCeilingBottom;
// A pad placed here has scrolled to 30 pixels left of the avatar after one frame, so that its
// right part overlaps the avatar in that frame only.
constexpr double kPadX = kX - 15;

std::vector<double> series(double first, double step, int n) {
  std::vector<double> v;
  for (int i = 0; i < n; ++i) v.push_back(first + step * i);
  return v;
}
std::vector<double> repeat(double value, int n) {
  return std::vector<double>(static_cast<std::size_t>(n), value);
}
std::vector<double> joined(std::vector<double> a, const std::vector<double>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

FrameInput up_only_held() {
  return holding(Button::Up);
}

const Sprite* drawn(const World& w, InstanceId id) {
  for (const Sprite& s : w.draw_list().sprites)
    if (s.instance == id) return &s;
  return nullptr;
}

// Where a row of the motion table starts.
enum class Place {
  Floor,      // resting on a floor
  Ceiling,    // resting against a ceiling
  Air,        // at rest in the open, nothing solid anywhere
  SpringPad,  // in the open, an O_SALTO_01 overlapping it in the first frame only
  DropPad,    // the same with an OSALTOBAJO_01
};

enum class Control {
  None,
  Hold,      // held from the first frame of the row on
  HeldOnly,  // the held handlers alone, with no press edge
  Press,     // pressed in the first frame of the row, released in the next
};

struct MotionCase {
  const char* situation;
  Kind form;
  Place place;
  Control control;
  std::vector<double> moves;  // pixels per frame, down positive
  int top_after = 0;          // frames to the highest (or lowest) point of a jump or throw
  double top = 0;             // how far above the start that point is (below: negative)
  int back_in = 0;            // a jump is back at its starting height in this frame
};

double start_y(Place p) {
  switch (p) {
    case Place::Floor:
      return kOnFloor;
    case Place::Ceiling:
      return kUnderCeiling;
    case Place::Air:
    case Place::SpringPad:
    case Place::DropPad:
      break;
  }
  return kAir;
}

// The avatar's height before the row's first frame, then after each of `frames` frames. In the
// open air the motion starts in the room's first frame; elsewhere that frame settles the avatar
// on its floor or ceiling, or is the single frame of the pad contact.
std::vector<double> heights(const MotionCase& c, std::size_t frames) {
  Level level;
  level.put(c.form, kX, start_y(c.place));
  switch (c.place) {
    case Place::Floor:
      level.floor(kFloorTop);
      break;
    case Place::Ceiling:
      level.ceiling(kCeilingBottom);
      break;
    case Place::SpringPad:
      level.put(Kind::O_SALTO_01, kPadX, kAir);
      break;
    case Place::DropPad:
      level.put(Kind::OSALTOBAJO_01, kPadX, kAir);
      break;
    case Place::Air:
      break;
  }
  World& w = level.start();
  std::vector<double> ys;
  if (c.place == Place::Air) ys.push_back(start_y(c.place));
  ys.push_back(w.at(kAvatar).y());
  const std::size_t first_controlled = ys.size();
  for (std::size_t k = ys.size(); k <= frames; ++k) {
    FrameInput in;
    switch (c.control) {
      case Control::None:
        break;
      case Control::Hold:
        in = up(true, k > first_controlled);
        break;
      case Control::HeldOnly:
        in = up_only_held();
        break;
      case Control::Press:
        if (k == first_controlled) in = up(true, false);
        if (k == first_controlled + 1) in = up(false, true);
        break;
    }
    level.step(in);
    ys.push_back(w.exists(kAvatar) ? w.at(kAvatar).y() : NAN);
  }
  return ys;
}

TEST(GroundForms, MotionFollowsTheTableForEveryCaseAndForm) {
  const std::vector<double> normal_fall = {3.5, 7, 10.5, 14, 17.5, 21, 23.5, 23.5, 23.5};
  const std::vector<double> anti_fall = series(-2.5, -2.5, 20);
  const std::vector<double> robot_fall = joined(series(4, 4, 10), repeat(44, 3));
  const std::vector<double> ball_down_fall = joined(series(3.5, 3.5, 12), repeat(43.5, 3));
  const std::vector<double> ball_up_fall = series(-2.5, -2.5, 20);
  // Jumps and throws list one frame past the top, to pin where the top is.
  const std::vector<MotionCase> cases = {
      {"jump", Kind::NORMAL, Place::Floor, Control::Hold, series(-23, 3.5, 8), 7, 87.5, 15},
      {"jump", Kind::ANTI_NORMAL, Place::Ceiling, Control::Hold, series(17.5, -2.5, 8), 7, -70, 15},
      {"jump", role::robot, Place::Floor, Control::Hold, series(-30, 4, 9), 8, 128, 16},
      {"jump", Kind::GRAVITY_READY_1, Place::Floor, Control::HeldOnly, repeat(0, 8)},
      {"jump", Kind::GRAVITY_READY_2, Place::Ceiling, Control::HeldOnly, repeat(0, 8)},

      {"fall", Kind::NORMAL, Place::Air, Control::None, normal_fall},
      {"fall", Kind::ANTI_NORMAL, Place::Air, Control::None, anti_fall},
      {"fall", role::robot, Place::Air, Control::None, robot_fall},
      {"fall", Kind::GRAVITY_READY_1, Place::Air, Control::None, ball_down_fall},
      {"fall", Kind::GRAVITY_READY_2, Place::Air, Control::None, ball_up_fall},

      {"spring pad", Kind::NORMAL, Place::SpringPad, Control::None, series(-26.5, 3.5, 9), 8, 114},
      {"spring pad", Kind::ANTI_NORMAL, Place::SpringPad, Control::None, series(17.5, -2.5, 8), 7,
       -70},
      {"spring pad", role::robot, Place::SpringPad, Control::None, series(-31, 4, 9), 8, 136},
      {"spring pad", Kind::GRAVITY_READY_1, Place::SpringPad, Control::None, series(-61.5, 3.5, 19),
       18, 571.5},
      {"spring pad", Kind::GRAVITY_READY_2, Place::SpringPad, Control::None,
       series(-47.5, -2.5, 10)},

      {"drop pad", Kind::NORMAL, Place::DropPad, Control::None, repeat(23.5, 8)},
      {"drop pad", Kind::ANTI_NORMAL, Place::DropPad, Control::None, series(-32.5, -2.5, 10)},
      {"drop pad", role::robot, Place::DropPad, Control::None, repeat(44, 6)},
      {"drop pad", Kind::GRAVITY_READY_1, Place::DropPad, Control::None, repeat(43.5, 6)},
      {"drop pad", Kind::GRAVITY_READY_2, Place::DropPad, Control::None, series(37.5, -2.5, 17), 15,
       -300},

      // A press alone moves none of the jumping forms: in the air they fall on as from rest.
      {"press", Kind::NORMAL, Place::Air, Control::Press, normal_fall},
      {"press", Kind::ANTI_NORMAL, Place::Air, Control::Press, anti_fall},
      {"press", role::robot, Place::Air, Control::Press, robot_fall},
      {"press", Kind::GRAVITY_READY_1, Place::Floor, Control::Press,
       joined({-1}, series(-3.5, -2.5, 8))},
      {"press", Kind::GRAVITY_READY_2, Place::Ceiling, Control::Press, ball_down_fall},
  };
  for (const MotionCase& c : cases) {
    SCOPED_TRACE(std::string(c.situation) + " as " + std::string(kind_name(c.form)));
    const std::size_t frames = std::max(c.moves.size(), static_cast<std::size_t>(c.back_in));
    const std::vector<double> ys = heights(c, frames);
    std::vector<double> moves;
    for (std::size_t k = 1; k <= c.moves.size(); ++k) moves.push_back(ys[k] - ys[k - 1]);
    EXPECT_EQ(moves, c.moves);
    if (c.top_after > 0) {
      EXPECT_EQ(ys[0] - ys[c.top_after], c.top);
    }
    if (c.back_in > 0) {
      // The landing move goes by whole pixels, so it may stop a fraction of one short.
      EXPECT_LT(std::abs(ys[c.back_in] - ys[0]), 1) << "back in frame " << c.back_in;
      EXPECT_GE(std::abs(ys[c.back_in - 1] - ys[0]), 1) << "not back before frame " << c.back_in;
    }
  }
}

TEST(GroundForms, ALandingFromHighAboveStopsShortThenFallsTheRestFromRest) {
  // 72.5 above the floor: in the sixth frame it stands 20 above and would move 21.
  Level level;
  level.put(Kind::NORMAL, kX, kOnFloor - 72.5).floor(kFloorTop);
  World& w = level.start();
  std::vector<double> ys = {w.at(kAvatar).y()};
  for (int f = 2; f <= 8; ++f) {
    level.step();
    ys.push_back(w.at(kAvatar).y());
    if (f == 6) {
      EXPECT_EQ(w.at(kAvatar).vspeed, 0) << "stopped 12 pixels down, 8 short";
    }
  }
  EXPECT_EQ(ys, (std::vector<double>{291, 298, 308.5, 322.5, 340, 352, 355.5, 359.5}));
  EXPECT_EQ(w.at(kAvatar).vspeed, 0);
}

TEST(GroundForms, AntiNormalStaysAgainstACeilingAndJumpsFromThere) {
  Level level;
  level.put(Kind::ANTI_NORMAL, kX, kUnderCeiling).ceiling(kCeilingBottom);
  World& w = level.start();
  for (int f = 0; f < 10; ++f) {
    level.step();
    const Instance& me = w.at(kAvatar);
    EXPECT_EQ(me.y(), kUnderCeiling);
    EXPECT_EQ(me.vspeed, 0);
    EXPECT_EQ(me.gravity, 2.5) << "the place below is free, so the pull stays on";
    EXPECT_EQ(me.gravity_direction, 90);
  }
  level.step(true);
  EXPECT_EQ(w.at(kAvatar).y(), kUnderCeiling + 17.5);
}

TEST(GroundForms, AntiNormalOnAFloorHasNoPullCannotJumpAndFallsUpOnceTheFloorIsGone) {
  // Two strips, 0 to 320: the right edge passes the avatar's left edge (200) after 8 frames.
  Level level;
  level.put(Kind::ANTI_NORMAL, kX, kOnFloor).floor(kFloorTop, 0, 320);
  World& w = level.start(up(true, false));
  for (int f = 1; f <= 8; ++f) {
    if (f > 1) level.step(up(true, true));
    EXPECT_EQ(w.at(kAvatar).y(), kOnFloor) << "frame " << f;
    EXPECT_EQ(w.at(kAvatar).gravity, 0) << "frame " << f;
  }
  level.step(up(true, true));
  EXPECT_EQ(w.at(kAvatar).y(), kOnFloor - 2.5);
  level.step(up(true, true));
  EXPECT_EQ(w.at(kAvatar).y(), kOnFloor - 7.5);
}

TEST(GroundForms, NormalHoldingInTheAirJumpsInTheFirstFrameItStandsOnGround) {
  // 30 above the floor: three frames of falling, a landing, then the jump.
  Level level;
  level.put(Kind::NORMAL, kX, kOnFloor - 30).floor(kFloorTop);
  World& w = level.start(up(true, false));
  std::vector<double> ys = {kOnFloor - 30, w.at(kAvatar).y()};
  for (int f = 2; f <= 5; ++f) {
    level.step(up(true, true));
    ys.push_back(w.at(kAvatar).y());
  }
  std::vector<double> moves;
  for (std::size_t k = 1; k < ys.size(); ++k) moves.push_back(ys[k] - ys[k - 1]);
  EXPECT_EQ(moves, (std::vector<double>{3.5, 7, 10.5, 9, -23}));
}

TEST(GroundForms, HeldControlJumpsAgainEveryFifteenOrSixteenFrames) {
  struct Case {
    Kind form;
    Place place;
    double jump_move;  // the first frame of a jump, and only it, moves this far
    int period;
  };
  for (const Case& c : std::vector<Case>{
           {Kind::NORMAL, Place::Floor, -23, 15},
           {Kind::ANTI_NORMAL, Place::Ceiling, 17.5, 15},
           {role::robot, Place::Floor, -30, 16},
       }) {
    SCOPED_TRACE(kind_name(c.form));
    const int frames = 3 * c.period + 1;
    const std::vector<double> ys =
        heights({"", c.form, c.place, Control::Hold, {}}, static_cast<std::size_t>(frames));
    std::vector<int> jumps;
    for (int k = 1; k <= frames; ++k)
      if (ys[k] - ys[k - 1] == c.jump_move) jumps.push_back(k);
    EXPECT_EQ(jumps, (std::vector<int>{1, 1 + c.period, 1 + 2 * c.period, 1 + 3 * c.period}));
  }
}

TEST(GroundForms, RobotPressedInTheAirShowsItsPressImageAndLandsShowingItsLandingImage) {
  // 30 above the floor: falls 4, 8, 12, then lands in the fourth frame.
  Level level;
  level.put(role::robot, kX, kOnFloor - 30).floor(kFloorTop);
  World& w = level.start();
  EXPECT_EQ(w.at(kAvatar).look.image, id(Image::object148));
  level.step(up(true, false));
  EXPECT_EQ(w.at(kAvatar).y(), kOnFloor - 18) << "no jump in the air";
  EXPECT_EQ(w.at(kAvatar).look.image, id(Image::loca03));
  level.step(up(false, true));
  EXPECT_EQ(w.at(kAvatar).look.image, id(Image::loca03));
  level.step();
  EXPECT_EQ(w.at(kAvatar).y(), kOnFloor);
  EXPECT_EQ(w.at(kAvatar).look.image, id(Image::loca_01));
  ASSERT_NE(drawn(w, kAvatar), nullptr);
  EXPECT_EQ(drawn(w, kAvatar)->frame, 0) << "shown from its first animation frame";
  level.step();
  EXPECT_EQ(drawn(w, kAvatar)->frame, 1) << "then one image frame per game frame";
}

TEST(GroundForms, GravityBallSwitchesOnEachPressAndLeavesOneTrailParticlePerFrame) {
  Level level;
  level.put(Kind::GRAVITY_READY_1, kX, kOnFloor).floor(kFloorTop);
  World& w = level.start();
  for (int f = 2; f <= 4; ++f) level.step();
  EXPECT_EQ(w.count(id(Kind::O_TRAIL_07)), 4u);
  EXPECT_EQ(w.count(id(Kind::O_TRAIL_04)), 0u);

  auto particles = [&w](Kind trail) {
    std::vector<const Instance*> found;
    for (const Instance& in : w.instances())
      if (in.alive && in.kind == id(trail)) found.push_back(&in);
    return found;
  };
  // Each particle starts where the ball stands and moves leftward at 10 from its first frame.
  std::vector<const Instance*> down = particles(Kind::O_TRAIL_07);
  for (std::size_t i = 0; i < down.size(); ++i) {
    EXPECT_EQ(down[i]->hspeed, -10);
    EXPECT_EQ(down[i]->vspeed, 0);
    EXPECT_EQ(down[i]->x(), kX - 10 * static_cast<double>(down.size() - i));
    EXPECT_EQ(down[i]->y(), kOnFloor);
  }

  level.step(true);
  EXPECT_EQ(w.at(kAvatar).kind, id(Kind::GRAVITY_READY_2));
  level.step(false);
  level.step(false);
  EXPECT_EQ(w.count(id(Kind::O_TRAIL_07)), 4u);
  ASSERT_EQ(w.count(id(Kind::O_TRAIL_04)), 3u);
  const Instance* newest = particles(Kind::O_TRAIL_04).back();
  EXPECT_EQ(newest->hspeed, -10);
  EXPECT_EQ(newest->vspeed, 0);
  EXPECT_EQ(newest->previous_x(), w.at(kAvatar).previous_x());
  EXPECT_EQ(newest->previous_y(), w.at(kAvatar).previous_y());

  level.step(true);
  EXPECT_EQ(w.at(kAvatar).kind, id(Kind::GRAVITY_READY_1));
  EXPECT_EQ(w.count(id(Kind::O_TRAIL_07)), 5u);
  EXPECT_EQ(w.count(id(Kind::O_TRAIL_04)), 3u);
}

TEST(GroundForms, GravityBallPressedInFullFlight) {
  struct Case {
    Kind form;
    int frames_before;   // of falling from rest in the open
    double move_before;  // in the last of them
    Kind becomes;
    std::vector<double> moves_after;
  };
  for (const Case& c : std::vector<Case>{
           // From 43.5 down to a near stop at -1, then falling upward.
           {Kind::GRAVITY_READY_1, 13, 43.5, Kind::GRAVITY_READY_2, {-3.5, -6, -8.5}},
           // Rising at 30 keeps rising, slowed by 3.5 per frame.
           {Kind::GRAVITY_READY_2, 12, -30, Kind::GRAVITY_READY_1, {-26.5, -23, -19.5}},
       }) {
    SCOPED_TRACE(kind_name(c.form));
    Level level;
    level.put(c.form, kX, kAir);
    World& w = level.start();
    double y = w.at(kAvatar).y();
    for (int f = 2; f <= c.frames_before; ++f) {
      const double before = y;
      level.step();
      y = w.at(kAvatar).y();
      if (f == c.frames_before) {
        EXPECT_EQ(y - before, c.move_before);
      }
    }
    std::vector<double> moves;
    for (std::size_t k = 0; k < c.moves_after.size(); ++k) {
      level.step(k == 0);
      moves.push_back(w.at(kAvatar).y() - y);
      y = w.at(kAvatar).y();
    }
    EXPECT_EQ(moves, c.moves_after);
    EXPECT_EQ(w.at(kAvatar).kind, id(c.becomes));
  }
}

TEST(GroundForms, GroundScrollingIntoARestingAvatarFromTheSideNeitherPushesNorKillsIt) {
  for (Kind ground : {Kind::O_PISO_01, role::ground_block}) {
    SCOPED_TRACE(kind_name(ground));
    Level level;
    level.put(Kind::NORMAL, kX, kOnFloor).floor(kFloorTop).put(ground, kX + 60, kOnFloor);
    World& w = level.start();
    bool overlapped = false;
    for (int f = 0; f < 20; ++f) {
      level.step();
      ASSERT_TRUE(w.exists(kAvatar));
      EXPECT_EQ(w.at(kAvatar).kind, id(Kind::NORMAL));
      EXPECT_EQ(w.at(kAvatar).x(), kX);
      EXPECT_EQ(w.at(kAvatar).y(), kOnFloor);
      for (const Instance& in : w.instances())
        if (in.alive && in.kind == id(ground) && in.y() == kOnFloor &&
            w.box_of(in).overlaps(w.box_of(w.at(kAvatar))))
          overlapped = true;
    }
    EXPECT_TRUE(overlapped) << "the block did pass through the avatar";
  }
}

// The pull each form has in the open, down positive.
struct FormPull {
  Kind form;
  double pull;
};
constexpr FormPull kGroundForms[] = {{Kind::NORMAL, 3.5},
                                     {Kind::ANTI_NORMAL, -2.5},
                                     {role::robot, 4},
                                     {Kind::GRAVITY_READY_1, 3.5},
                                     {Kind::GRAVITY_READY_2, -2.5}};

TEST(GroundForms, DeadlyKindsTurnEveryGroundFormIntoTheDeadAvatarInPlace) {
  for (const FormPull& f : kGroundForms) {
    for (Kind deadly :
         {role::saw, role::spiked_ball, role::bomb, Kind::O_PICO_02, Kind::O_PICO_05}) {
      SCOPED_TRACE(std::string(kind_name(f.form)) + " on " + std::string(kind_name(deadly)));
      Level level;
      level.put(f.form, kX, kAir).put(deadly, kX, kAir);
      World& w = level.start();
      ASSERT_TRUE(w.exists(kAvatar));
      const Instance& dead = w.at(kAvatar);
      EXPECT_EQ(dead.kind, id(Kind::O_MUERTE_01));
      // It keeps the place, the velocity and the pull it had as the form.
      EXPECT_EQ(dead.x(), kX);
      EXPECT_EQ(dead.y(), kAir + f.pull);
      EXPECT_EQ(dead.vspeed, f.pull);
      EXPECT_EQ(dead.gravity, std::abs(f.pull));
      EXPECT_EQ(dead.gravity_direction, f.pull > 0 ? 270 : 90);
    }
  }
}

TEST(GroundForms, TheExitRemovesTheAvatarInEveryFormAndTheLevelScrollsOn) {
  for (const FormPull& f : kGroundForms) {
    SCOPED_TRACE(kind_name(f.form));
    // A full-height exit that reaches the avatar in the second frame.
    Level level;
    level.put(f.form, kX, kAir).put(Kind::death_sufle, kX + 55, 0);
    World& w = level.start();
    EXPECT_TRUE(w.exists(kAvatar));
    level.step();
    EXPECT_FALSE(w.exists(kAvatar));
    EXPECT_EQ(w.count(id(Kind::O_MUERTE_01)), 0u);
    double exit_x = level.the(Kind::death_sufle).x();
    for (int f2 = 0; f2 < 45; ++f2) {
      level.step();
      EXPECT_EQ(events_of(w, EventType::RoomStart), 0u);
      EXPECT_EQ(events_of(w, EventType::Advert), 0u);
      EXPECT_EQ(level.the(Kind::death_sufle).x(), exit_x - 15);
      exit_x -= 15;
    }
    EXPECT_EQ(w.count(id(Kind::O_MUERTE_01)), 0u);
    for (Kind k : {Kind::NORMAL, Kind::ANTI_NORMAL, role::robot, Kind::GRAVITY_READY_1,
                   Kind::GRAVITY_READY_2})
      EXPECT_EQ(w.count(id(k)), 0u);
  }
}

TEST(GroundForms, AirHazardAndWallsLeaveGroundFormsUnharmed) {
  struct Resting {
    Kind form;
    Place place;
  };
  for (const Resting& r : std::vector<Resting>{{Kind::NORMAL, Place::Floor},
                                               {Kind::ANTI_NORMAL, Place::Ceiling},
                                               {role::robot, Place::Floor},
                                               {Kind::GRAVITY_READY_1, Place::Floor},
                                               {Kind::GRAVITY_READY_2, Place::Ceiling}}) {
    for (Kind harmless : {Kind::O_HAZARD_AIR_01, Kind::flecha_azul, Kind::flecha_roja}) {
      SCOPED_TRACE(std::string(kind_name(r.form)) + " and " + std::string(kind_name(harmless)));
      const double y = start_y(r.place);
      Level level;
      level.put(r.form, kX, y).put(harmless, kX + 10, y);
      if (r.place == Place::Floor) level.floor(kFloorTop);
      if (r.place == Place::Ceiling) level.ceiling(kCeilingBottom);
      World& w = level.start();
      EXPECT_TRUE(w.box_of(level.the(harmless)).overlaps(w.box_of(w.at(kAvatar))));
      for (int f = 0; f < 8; ++f) level.step();
      ASSERT_TRUE(w.exists(kAvatar));
      EXPECT_EQ(w.at(kAvatar).kind, id(r.form));
      EXPECT_EQ(w.at(kAvatar).x(), kX);
      EXPECT_EQ(w.at(kAvatar).y(), y);
    }
  }
}

}  // namespace
}  // namespace ritmo::testing
