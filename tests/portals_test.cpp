// Portals change the avatar's form, turning it in place or replacing it; start markers make the
// avatar when a spawn token reaches them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kinds/kinds.h"
#include "kinds/roles.h"
#include "level_rig.h"

namespace ritmo::testing {
namespace {

// The avatar (or the marker that becomes it) is placed first and so has the first id; the portal
// comes second.
constexpr InstanceId kPortal = 2;
// A portal (40 by 120) placed here first overlaps the avatar in the second frame, 40 pixels of it
// above the avatar's top and 40 below its bottom.
constexpr double kPortalX = 255;
// The slack above and below matters because forms move at different rates before they meet the
// portal: even the fast arrow's 17 pixels in one frame leave a 40-pixel avatar inside the portal's
// 120.
constexpr double kPortalY = kAir - 40;

std::string name(Kind k) {
  return std::string(kind_name(k));
}

// The ball starts at rest with a pull of 2.5 up, so it has moved 2.5 and then 5 by the end of the
// second frame. Its speed of -5 is the same for every row, so each expected move depends on the
// new form alone.
TEST(PortalsForms, EveryPortalMakesItsFormInItsOwnWay) {
  // The gravity ball pulled up has no portal of its own, so it meets every portal. After the
  // second frame it rises at 5, at 292.5.
  struct Case {
    Kind portal, form;
    bool replacing;
    // A turning row adds the new form's pull to the speed carried over, so O_NORMALSITO gives -5 +
    // 3.5 = -1.5. A replacing row holds the arrow's fixed speed, with nothing carried over from
    // the ball.
    double next_move;  // in the frame after the change
  };
  const std::vector<Case> cases = {
      // Turning: the form's own pull acts from the next frame on, never the ball's 2.5 up.
      {Kind::O_NORMALSITO, Kind::NORMAL, false, -5 + 3.5},
      {role::anti_normal_portal, Kind::ANTI_NORMAL, false, -5 - 2.5},
      {role::robot_portal, role::robot, false, -5 + 4},
      {Kind::O_BOLA_GRAVITY, Kind::GRAVITY_READY_1, false, -5 + 3.5},
      {Kind::O_NAVESITA, role::ship, false, -5 + 1.5},
      {Kind::Nave_oca_change, Kind::nave_locasss, false, -5 - 1.5},
      {Kind::navelsita, Kind::Nuve_voladora, false, -5 + 1},
      // Replacing: the arrow's own velocity from its first end-of-frame step.
      {Kind::O_FLECHITA, role::arrow, true, 10},
      {role::fast_arrow_portal, role::fast_arrow, true, 17},
      {Kind::O_FLECHITA_ALREVEES_CHANGE_BIEN_CABRON, role::reversed_arrow, true, -10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(name(c.portal));
    Level level;
    level.put(Kind::GRAVITY_READY_2, kX, kAir).put(c.portal, kPortalX, kPortalY);
    // Starting already runs frame 1, which brings the portal from 255 to 240, just touching the
    // avatar's right edge. The single step below is frame 2: the portal comes to 225 and overlaps.
    World& w = level.start();
    level.step();
    // A replacing portal itself becomes the new avatar and keeps its own id, while the old avatar
    // goes. The survivor to look at is therefore id 2 in those rows and id 1 in the turning ones.
    const InstanceId avatar = c.replacing ? kPortal : kAvatar;
    ASSERT_TRUE(w.exists(avatar));
    const Instance& me = w.at(avatar);
    EXPECT_EQ(me.kind, id(c.form));
    if (c.replacing) {
      EXPECT_FALSE(w.exists(kAvatar));
      // The arrow takes over the portal's place, 225 across and the portal's top, not the ball's
      // 200 and 292.5. The portal's scrolling speed must be gone too, or the arrow would drift
      // left.
      EXPECT_DOUBLE_EQ(me.x(), kPortalX - 30);
      EXPECT_DOUBLE_EQ(me.y(), kPortalY);
      EXPECT_DOUBLE_EQ(me.hspeed, 0);
      EXPECT_DOUBLE_EQ(me.vspeed, c.next_move);
      EXPECT_DOUBLE_EQ(me.gravity, 0);
    } else {
      EXPECT_FALSE(w.exists(kPortal));
      EXPECT_EQ(w.count(id(c.portal)), 0u);
      // Turning changes neither place nor speed in the frame of the meeting. The 7.5 is the ball's
      // own 2.5 + 5, and the new form's pull has not acted yet.
      EXPECT_DOUBLE_EQ(me.x(), kX);
      EXPECT_DOUBLE_EQ(me.y(), kAir - 7.5);
      EXPECT_DOUBLE_EQ(me.hspeed, 0);
      EXPECT_DOUBLE_EQ(me.vspeed, -5);
    }
    // The position is copied out as plain numbers before the step, so the difference below is the
    // movement of that one frame.
    const double x = w.at(avatar).x(), y = w.at(avatar).y();
    level.step();
    EXPECT_DOUBLE_EQ(w.at(avatar).x(), x);
    EXPECT_DOUBLE_EQ(w.at(avatar).y() - y, c.next_move);
  }
}

// Crosses the ten portals with all the forms, checking only who survives and as what. The movement
// after a change is left to the test above.
TEST(PortalsForms, EveryPortalTakesEveryFormButTheCrazyShipAtItsOwn) {
  struct Portal {
    Kind portal, form;
    bool replacing;
  };
  for (const Portal& p :
       {Portal{Kind::O_NORMALSITO, Kind::NORMAL, false},
        Portal{role::anti_normal_portal, Kind::ANTI_NORMAL, false},
        Portal{role::robot_portal, role::robot, false},
        Portal{Kind::O_BOLA_GRAVITY, Kind::GRAVITY_READY_1, false},
        Portal{Kind::O_NAVESITA, role::ship, false},
        Portal{Kind::Nave_oca_change, Kind::nave_locasss, false},
        Portal{Kind::navelsita, Kind::Nuve_voladora, false},
        Portal{Kind::O_FLECHITA, role::arrow, true},
        Portal{role::fast_arrow_portal, role::fast_arrow, true},
        Portal{Kind::O_FLECHITA_ALREVEES_CHANGE_BIEN_CABRON, role::reversed_arrow, true}}) {
    for (Kind form : kEveryForm) {
      SCOPED_TRACE(name(form) + " meets " + name(p.portal));
      Level level;
      level.put(form, kX, kAir).put(p.portal, kPortalX, kPortalY);
      World& w = level.start();
      level.step();
      // In the one excepted pair the avatar already has the portal's form, so the check of its
      // kind holds there as well. What tells that pair apart is that the portal is still there
      // afterwards.
      const bool passes = p.portal == Kind::Nave_oca_change && form == Kind::nave_locasss;
      const InstanceId avatar = p.replacing ? kPortal : kAvatar;
      ASSERT_TRUE(w.exists(avatar));
      EXPECT_EQ(w.at(avatar).kind, id(p.form));
      // The instance looked up here is the one the meeting uses up: the old avatar for a replacing
      // portal, the portal itself for a turning one.
      EXPECT_EQ(w.exists(p.replacing ? kAvatar : kPortal), passes);
    }
  }
}

// The runner stands at 560 on a floor at 600, and the portal spans 480 to 600, so it covers the
// runner both before and after the jump of 23.
TEST(PortalsForms, AJumpGoesOnAsTheShipSlowedByItsOwnPull) {
  Level level;
  level.put(Kind::NORMAL, kX, 560).floor(600).put(Kind::O_NAVESITA, kPortalX, 480);
  World& w = level.start();
  level.step(true);  // jumps: up 23, into the portal
  ASSERT_EQ(w.at(kAvatar).kind, id(role::ship));
  EXPECT_DOUBLE_EQ(w.at(kAvatar).y(), 537);
  EXPECT_DOUBLE_EQ(w.at(kAvatar).vspeed, -23);
  // The jump's speed is kept and the ship's pull of 1.5 takes over: -23 + 1.5 = -21.5, then -20,
  // then -18.5. Letting go of the button in the third frame makes no difference.
  EXPECT_EQ(vertical_moves(level, kAvatar, {true, true, false}),
            (std::vector<double>{-21.5, -20, -18.5}));
}

TEST(PortalsForms, AnArrowRisingIntoTheRunnersPortalRisesOnAndFalls) {
  Level level;
  level.put(role::arrow, kX, kAir).put(Kind::O_NORMALSITO, kPortalX, kPortalY);
  World& w = level.start();
  level.step(true);
  ASSERT_EQ(w.at(kAvatar).kind, id(Kind::NORMAL));
  EXPECT_DOUBLE_EQ(w.at(kAvatar).y(), kAir - 10);
  EXPECT_DOUBLE_EQ(w.at(kAvatar).vspeed, -10);
  // No floor is placed, so only the runner's pull of 3.5 works on the arrow's -10: -6.5, -3, then
  // 0.5 downwards. The button still held in the first of these frames starts no new jump in the
  // air.
  EXPECT_EQ(vertical_moves(level, kAvatar, {true, false, false}),
            (std::vector<double>{-6.5, -3, 0.5}));
}

TEST(PortalsForms, AnyFormMeetingTheArrowPortalAtFiftyLeavesAnArrowThatNeverMovesSideways) {
  // object175 meets the avatar in frame 2; the portal, placed at 330, moves 15, 15, then 50 and
  // 50 and reaches the avatar in frame 4, standing at 200.
  constexpr InstanceId kArrowPortal = 3;
  for (Kind form : kEveryForm) {
    SCOPED_TRACE(name(form));
    Level level;
    level.put(form, kX, kAir).put(role::speed_50, kPortalX, 0);
    // The portal goes 315, 300, 250, 200. At 250 it is still clear of the avatar's right edge at
    // 240, and the next move lands it exactly on the avatar's column. A leftover speed of 50 would
    // put the arrow at 150 a frame later.
    level.put(Kind::O_FLECHITA, 330, kPortalY);
    World& w = level.start();
    for (int f = 2; f <= 4; ++f) level.step();
    EXPECT_FALSE(w.exists(kAvatar));
    ASSERT_TRUE(w.exists(kArrowPortal));
    EXPECT_EQ(w.at(kArrowPortal).kind, id(role::arrow));
    EXPECT_DOUBLE_EQ(w.at(kArrowPortal).x(), 200);
    EXPECT_DOUBLE_EQ(w.at(kArrowPortal).y(), kPortalY);
    EXPECT_DOUBLE_EQ(w.at(kArrowPortal).gravity, 0);
    EXPECT_DOUBLE_EQ(w.at(kArrowPortal).hspeed, 0);
    for (int f = 5; f <= 6; ++f) {
      level.step();
      EXPECT_DOUBLE_EQ(w.at(kArrowPortal).x(), 200) << "frame " << f;
      // The arrow falls 10 a frame from the portal's top, wherever the old form had got to: 10
      // below it in frame 5 and 20 in frame 6.
      EXPECT_DOUBLE_EQ(w.at(kArrowPortal).y(), kPortalY + 10 * (f - 4)) << "frame " << f;
    }
  }
}

// Runs the same level with and without `extra` and checks that the avatar is the same in every
// frame, down to its image and its direction.
void expect_avatar_untouched(Kind form, Kind extra, double extra_x, double extra_y, int frames,
                             const FrameInput& first = {}) {
  // Both levels place the avatar first, so it has the same id in each and the two instances can be
  // compared whole. Anything that moves the extra object to the front would break that.
  Level with, without;
  with.put(form, kX, kAir).put(extra, extra_x, extra_y);
  without.put(form, kX, kAir);
  with.start(first);
  without.start(first);
  for (int f = 1; f <= frames; ++f) {
    // Frame 1 has already run in both levels at their start, so stepping begins with frame 2 and
    // the two stay in lockstep.
    if (f > 1) with.step(), without.step();
    ASSERT_TRUE(with.world().exists(kAvatar)) << "frame " << f;
    EXPECT_EQ(with.world().at(kAvatar), without.world().at(kAvatar)) << "frame " << f;
  }
}

TEST(PortalsForms, AFormMeetingTheTurningPortalOfItsOwnFormOnlyRemovesThePortal) {
  struct Case {
    Kind form, portal;
    bool pressed_first;  // the robot's press image must survive the meeting
  };
  for (const Case& c : {Case{Kind::NORMAL, Kind::O_NORMALSITO, false},
                        Case{Kind::ANTI_NORMAL, role::anti_normal_portal, false},
                        Case{role::robot, role::robot_portal, true},
                        Case{Kind::GRAVITY_READY_1, Kind::O_BOLA_GRAVITY, false},
                        Case{role::ship, Kind::O_NAVESITA, false},
                        Case{Kind::Nuve_voladora, Kind::navelsita, false}}) {
    SCOPED_TRACE(name(c.portal));
    const FrameInput first = c.pressed_first ? up(true, false) : FrameInput{};
    // Three frames cover the time before the meeting, the meeting in frame 2 and the frame after
    // it. The robot's press comes in frame 1, so its image is already showing when the portal
    // arrives.
    expect_avatar_untouched(c.form, c.portal, kPortalX, kPortalY, 3, first);
    // The comparison above looks at the avatar alone, so a second level is needed to see that the
    // portal went.
    Level level;
    level.put(c.form, kX, kAir).put(c.portal, kPortalX, kPortalY).start(first);
    level.step();
    EXPECT_EQ(level.world().count(id(c.portal)), 0u);
  }
}

TEST(PortalsForms, TheCrazyShipPassesItsOwnPortal) {
  expect_avatar_untouched(Kind::nave_locasss, Kind::Nave_oca_change, kPortalX, kPortalY, 4);
  Level level;
  level.put(Kind::nave_locasss, kX, kAir).put(Kind::Nave_oca_change, kPortalX, kPortalY);
  World& w = level.start();
  for (int f = 2; f <= 4; ++f) level.step();
  ASSERT_TRUE(w.exists(kPortal));
  EXPECT_EQ(w.at(kPortal).kind, id(Kind::Nave_oca_change));
  // The portal scrolls 240, 225, 210, 195 without losing a step, although it overlaps the ship
  // from frame 2 on.
  EXPECT_DOUBLE_EQ(w.at(kPortal).x(), kPortalX - 4 * 15);
}

TEST(PortalsForms, TheDeadAvatarChangesNoPortal) {
  for (Kind portal :
       {Kind::O_NORMALSITO, role::anti_normal_portal, role::robot_portal, Kind::O_BOLA_GRAVITY,
        Kind::O_NAVESITA, Kind::Nave_oca_change, Kind::navelsita, Kind::O_FLECHITA,
        role::fast_arrow_portal, Kind::O_FLECHITA_ALREVEES_CHANGE_BIEN_CABRON}) {
    SCOPED_TRACE(name(portal));
    Level level;
    level.put(Kind::O_MUERTE_01, kX, kAir).put(portal, kPortalX, kPortalY);
    World& w = level.start();
    for (int f = 2; f <= 4; ++f) level.step();
    ASSERT_TRUE(w.exists(kPortal));
    EXPECT_EQ(w.at(kPortal).kind, id(portal));
    EXPECT_DOUBLE_EQ(w.at(kPortal).x(), kPortalX - 4 * 15);
    // A replacing portal that had acted would stand still here, so the unchanged -15 matters as
    // much as the unchanged kind.
    EXPECT_DOUBLE_EQ(w.at(kPortal).hspeed, -15);
    ASSERT_TRUE(w.exists(kAvatar));
    EXPECT_EQ(w.at(kAvatar).kind, id(Kind::O_MUERTE_01));
  }
}

struct Marker {
  Kind marker, form;
  double vspeed_after_frame1;   // an arrow's own end-of-frame step has already run
  double gravity_after_frame1;  // the cloud's too
  // For the forms at rest this is simply their pull, such as 3.5 for NORMAL, which first acts in
  // frame 2. An arrow moves by the speed already set at the end of frame 1.
  double second_move;           // its first move, from rest
};
const std::vector<Marker> kMarkers = {
    {Kind::TELEP_NORMAL, Kind::NORMAL, 0, 0, 3.5},
    {Kind::TELEP_ANTINORMAL, Kind::ANTI_NORMAL, 0, 0, -2.5},
    {Kind::TELEP_ROBOT, role::robot, 0, 0, 4},
    {role::gravity_ball_start, Kind::GRAVITY_READY_1, 0, 0, 3.5},
    {Kind::TELEP__FLECHA, role::arrow, 10, 0, 10},
    {role::fast_arrow_start, role::fast_arrow, 17, 0, 17},
    {Kind::tELEP_FLECHA_ALREVES_XD, role::reversed_arrow, -10, 0, -10},
    {role::cloud_start, Kind::Nuve_voladora, 0, 1, 1},
};

TEST(PortalsMarkers, ATokenOnItsMarkerAtTheStartMakesTheAvatarInTheFirstFrame) {
  for (const Marker& m : kMarkers) {
    SCOPED_TRACE(name(m.marker));
    Level level;
    // The marker is placed first because it turns into the avatar and keeps its id, 1. The token
    // shares its spot, so they overlap in frame 1 despite the scrolling.
    level.put(m.marker, kX, kAir).put(Kind::change_teleport, kX, kAir);
    World& w = level.start();
    ASSERT_TRUE(w.exists(kAvatar));
    const Instance& me = w.at(kAvatar);
    EXPECT_EQ(me.kind, id(m.form));
    EXPECT_DOUBLE_EQ(me.x(), kX);
    EXPECT_DOUBLE_EQ(me.y(), kAir);
    EXPECT_DOUBLE_EQ(me.hspeed, 0);
    EXPECT_DOUBLE_EQ(me.vspeed, m.vspeed_after_frame1);
    EXPECT_DOUBLE_EQ(me.gravity, m.gravity_after_frame1);
    EXPECT_EQ(w.count(id(Kind::change_teleport)), 0u);
    EXPECT_EQ(w.count(id(m.marker)), 0u);
    level.step();
    EXPECT_DOUBLE_EQ(w.at(kAvatar).y() - kAir, m.second_move);
    EXPECT_DOUBLE_EQ(w.at(kAvatar).x(), kX);
  }
}

TEST(PortalsMarkers, ATokenFurtherAlongMakesTheAvatarWhenTheScrollingBringsIt) {
  // 300 pixels to the right of its marker, the token reaches it in frame 18.
  Level level;
  // The token starts at 500 and loses 15 a frame: 245 after frame 17, still clear of the marker's
  // right edge at 240, and 230 after frame 18.
  level.put(Kind::TELEP_NORMAL, kX, kAir).put(Kind::change_teleport, kX + 300, kAir);
  World& w = level.start();
  for (int f = 1; f < 18; ++f) {
    if (f > 1) level.step();
    EXPECT_EQ(w.count(id(Kind::NORMAL)), 0u) << "frame " << f;
    EXPECT_EQ(w.count(id(Kind::TELEP_NORMAL)), 1u) << "frame " << f;
  }
  level.step();
  ASSERT_EQ(w.at(kAvatar).kind, id(Kind::NORMAL));
  // The avatar appears where the marker stood, not at the token's 230.
  EXPECT_DOUBLE_EQ(w.at(kAvatar).x(), kX);
  EXPECT_DOUBLE_EQ(w.at(kAvatar).y(), kAir);
  EXPECT_EQ(w.count(id(Kind::change_teleport)), 0u);
}

TEST(PortalsMarkers, AFormOnAMarkerChangesNothing) {
  for (const Marker& m : kMarkers) {
    SCOPED_TRACE(name(m.marker));
    expect_avatar_untouched(m.form, m.marker, kX, kAir, 3);
    Level level;
    level.put(m.form, kX, kAir).put(m.marker, kX, kAir);
    World& w = level.start();
    for (int f = 2; f <= 3; ++f) level.step();
    constexpr InstanceId kMarker = 2;
    ASSERT_TRUE(w.exists(kMarker));
    EXPECT_EQ(w.at(kMarker).kind, id(m.marker));
    // Markers do not scroll with the level: an object moving at 15 would be 45 pixels further left
    // by now.
    EXPECT_DOUBLE_EQ(w.at(kMarker).x(), kX);
    EXPECT_DOUBLE_EQ(w.at(kMarker).y(), kAir);
  }
}

}  // namespace
}  // namespace ritmo::testing
