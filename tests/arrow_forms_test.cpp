// The three arrows: a fixed speed up or down by the control alone, the fast arrow sliding along
// floors and ceilings, the images for held and released, and their trails.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "kinds/kinds.h"
#include "kinds/roles.h"
#include "level_rig.h"

namespace ritmo::testing {
namespace {

// An arrow's shape is the middle 24 by 24 pixels of its 40-pixel cell.

// Places one arrow in the open and runs the first frame without input: the arrow has no velocity
// until its first end-of-frame step, so that frame moves it nowhere.
Level& arrow_in_the_air(Level& level, Kind arrow) {
  level.put(arrow, kX, kAir).start();
  return level;
}

TEST(ArrowFormsMotion, TheArrowZigzagsWithNoSpeedCarriedOver) {
  Level level;
  arrow_in_the_air(level, role::arrow);
  EXPECT_EQ(vertical_moves(level, kAvatar, {true, true, true, false, false, false}),
            (std::vector<double>{-10, -10, -10, 10, 10, 10}));
  EXPECT_DOUBLE_EQ(level.world().at(kAvatar).y(), kAir);
}

TEST(ArrowFormsMotion, TheReversedArrowRisesTenAFrameWhenLeftAlone) {
  Level level;
  arrow_in_the_air(level, role::reversed_arrow);
  EXPECT_EQ(vertical_moves(level, kAvatar, std::vector<bool>(8, false)),
            std::vector<double>(8, -10));
}

TEST(ArrowFormsMotion, TheFastArrowRidesAFloorWhileReleasedAndACeilingWhileHeld) {
  // Floor strips with their top at 600 and a ceiling of blocks with their bottom at 440. The
  // arrow's shape spans y + 8 to y + 32, so it rests on the floor at 568 and under the ceiling at
  // 432, 136 = 8 x 17 pixels apart.
  constexpr double kOnFloor = 568, kUnderCeiling = 432;
  Level level;
  level.put(role::fast_arrow, kX, kOnFloor - 14)
      .floor(600)
      .ceiling(440, -400, 2000, role::ground_block);
  level.start();
  // 14 pixels above the floor: the landing move stops it 2 short, and the next frame closes the
  // gap.
  level.step();
  EXPECT_DOUBLE_EQ(level.world().at(kAvatar).y(), kOnFloor - 2);
  level.step();
  EXPECT_DOUBLE_EQ(level.world().at(kAvatar).y(), kOnFloor);
  for (int f = 0; f < 6; ++f) {
    level.step(false);
    EXPECT_DOUBLE_EQ(level.world().at(kAvatar).y(), kOnFloor) << "released frame " << f + 1;
  }
  for (int f = 1; f <= 12; ++f) {
    level.step(true);
    EXPECT_DOUBLE_EQ(level.world().at(kAvatar).y(), std::max(kUnderCeiling, kOnFloor - 17 * f))
        << "held frame " << f;
  }
  for (int f = 1; f <= 12; ++f) {
    level.step(false);
    EXPECT_DOUBLE_EQ(level.world().at(kAvatar).y(), std::min(kOnFloor, kUnderCeiling + 17 * f))
        << "released frame " << f;
  }
  EXPECT_EQ(level.world().at(kAvatar).kind, id(role::fast_arrow));
}

// Which image an arrow shows in a frame.
enum class Shown { Default, Held, Released };

TEST(ArrowFormsImages, HeldAndReleasedImagesFollowTheUpKeyAndTheLeftButton) {
  struct Arrow {
    Kind form;
    Image held, released;
    double held_move, released_move;  // pixels down per frame
  };
  struct Frame {
    std::string what;
    FrameInput input;
    Shown shown;
    bool moves_as_held;
  };
  const std::vector<Frame> script = {
      {"Up pressed", up(true, false), Shown::Held, true},
      {"Up held", up(true, true), Shown::Held, true},
      {"Up released", up(false, true), Shown::Released, false},
      {"nothing", up(false, false), Shown::Released, false},
      {"Up and button pressed", with_mouse(up(true, false), true, false), Shown::Held, true},
      // The key's release sets the released image; the button's held handler runs after it.
      {"Up released, button held", with_mouse(up(false, true), true, true), Shown::Held, true},
      {"Up pressed again, button held", with_mouse(up(true, false), true, true), Shown::Held, true},
      // The key's held handler runs first; the button's release then shows the released image.
      {"button released, Up held", with_mouse(up(true, true), false, true), Shown::Released, true},
      {"Up held alone", up(true, true), Shown::Held, true},
      {"Up released at last", up(false, true), Shown::Released, false},
  };
  for (const Arrow& a :
       {Arrow{role::arrow, Image::S_PLAYER_05, Image::S_PLAYER_06, -10, 10},
        Arrow{role::fast_arrow, Image::sprite118, Image::sprite119, -17, 17},
        Arrow{role::reversed_arrow, Image::sprite219, Image::sprite218, 10, -10}}) {
    SCOPED_TRACE(std::string(kind_name(a.form)));
    Level level;
    arrow_in_the_air(level, a.form);
    const ImageId own = level.world().rules().kind(id(a.form)).image;
    EXPECT_EQ(level.world().at(kAvatar).look.image, own) << "before any input";
    for (const Frame& f : script) {
      const double before = level.world().at(kAvatar).y();
      level.step(f.input);
      const Instance& me = level.world().at(kAvatar);
      const ImageId expected = f.shown == Shown::Held       ? id(a.held)
                               : f.shown == Shown::Released ? id(a.released)
                                                            : own;
      EXPECT_EQ(me.look.image, expected) << f.what;
      EXPECT_DOUBLE_EQ(me.y() - before, f.moves_as_held ? a.held_move : a.released_move) << f.what;
    }
  }
}

TEST(ArrowFormsTrail, EveryArrowLeavesOneParticlePerFrameAtItsTrailsSpeed) {
  struct Case {
    Kind form, trail;
    double speed;  // leftward
  };
  for (const Case& c :
       {Case{role::arrow, Kind::O_TRAIL_02, 17}, Case{role::fast_arrow, Kind::O_TRAIL_03, 20},
        Case{role::reversed_arrow, Kind::O_TRAIL_08, 17}}) {
    SCOPED_TRACE(std::string(kind_name(c.form)));
    Level level;
    arrow_in_the_air(level, c.form);
    for (int f = 0; f < 4; ++f) level.step(f % 2 == 0);
    const World& w = level.world();
    std::size_t particles = 0;
    for (const Instance& in : w.instances()) {
      if (in.id == kAvatar) continue;
      ++particles;
      EXPECT_EQ(in.kind, id(c.trail));
      EXPECT_DOUBLE_EQ(in.hspeed, -c.speed);
      EXPECT_DOUBLE_EQ(in.vspeed, 0);
    }
    EXPECT_EQ(particles, 5u);
  }
}

}  // namespace
}  // namespace ritmo::testing
