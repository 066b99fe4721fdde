// The dead avatar's count to the restart, its drift and debris, and the objects that end a run
// or remove the avatar by themselves.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "kinds/groups.h"
#include "kinds/kinds.h"
#include "kinds/roles.h"
#include "level_rig.h"

namespace ritmo::testing {
namespace {

constexpr double kFloorTop = 400;
// Positions are top-left corners with y growing downward, so this y puts the avatar's bottom edge
// exactly on the floor's top.
constexpr double kOnFloor = kFloorTop - kFormSize;
constexpr double kCeilingBottom = 100;
// A spike placed this far right of the avatar touches it in the room's second frame.
constexpr double kSpikeInTwoFrames = kX + 45;
// Far to the left, where nothing the tests move ever comes.
constexpr double kAway = -2000;

// Steps until the avatar has turned into the dead avatar; that frame is frame 0 of the count.
void step_until_dead(Level& level, int limit = 30) {
  // The kind is checked before stepping, so an avatar that is already dead costs no frame and the
  // caller resumes right at the contact. With the default limit, death must show within 29 steps,
  // because the result of the 30th is not looked at.
  for (int f = 0; f < limit; ++f) {
    if (level.world().at(kAvatar).kind == id(Kind::O_MUERTE_01)) return;
    level.step();
  }
  // FAIL returns from this helper alone. The calling test carries on, and its next assertions then
  // report the living avatar.
  FAIL() << "the avatar never died";
}

// A NORMAL avatar on a floor, with a spike scrolling in and the level controller far away.
Level dies_on_the_floor() {
  // The controller stands far away because a dead avatar that touches it restarts at once, which
  // would cut the count short.
  Level level;
  level.put(Kind::NORMAL, kX, kOnFloor)
      .floor(kFloorTop)
      .put(Kind::O_PICO_02, kX + 60, kOnFloor)
      .put(Kind::reinicio, kAway, 0);
  return level;
}

// Timeline, with the contact as frame 0: reloj runs from 1 to 39 with no event, frame 40 requests
// the advert, and the step after it starts the room again.
TEST(Death, RestartsInTheFortiethFrameAfterTheDeadlyContactWithOneAdvertFirst) {
  Level level = dies_on_the_floor();
  World& w = level.start();
  step_until_dead(level);
  EXPECT_EQ(w.reloj, 0);
  for (int f = 1; f <= 39; ++f) {
    level.step();
    ASSERT_EQ(w.at(kAvatar).kind, id(Kind::O_MUERTE_01)) << "frame " << f;
    EXPECT_EQ(w.reloj, f);
    EXPECT_EQ(events_of(w, EventType::Advert), 0u) << "frame " << f;
    EXPECT_EQ(events_of(w, EventType::RoomStart), 0u) << "frame " << f;
  }
  level.step();
  EXPECT_EQ(w.reloj, 40);
  EXPECT_EQ(events_of(w, EventType::Advert), 1u);
  EXPECT_EQ(events_of(w, EventType::RoomStart), 0u) << "the advert comes before the restart";

  level.step();
  EXPECT_EQ(events_of(w, EventType::RoomStart), 1u);
  // events_of covers the latest frame, so the advert of the frame before is no longer in it, while
  // adverts_requested is a running total that outlives the restart.
  EXPECT_EQ(events_of(w, EventType::Advert), 0u);
  EXPECT_EQ(w.adverts_requested(), 1u);
  EXPECT_EQ(w.reloj, 0) << "the controller made afresh counts from 0 again";
  // The rebuilt room gives the avatar the same id again, so kAvatar stays usable across a restart.
  EXPECT_EQ(w.at(kAvatar).kind, id(Kind::NORMAL));
  EXPECT_EQ(w.at(kAvatar).y(), kOnFloor);
  EXPECT_EQ(w.count(id(role::death_debris)), 0u);
}

TEST(Death, TheDeadAvatarDriftsByThePullItKeptFromItsForm) {
  enum class Place { Floor, Ceiling, Air };
  struct Case {
    const char* situation;
    Kind form;
    Place place;
    bool held;     // the control in the frame of the contact
    double drift;  // pixels per frame, down positive
  };
  const std::vector<Case> cases = {
      {"on the ground", Kind::NORMAL, Place::Floor, false, 0},
      {"in the air, with ground below", Kind::NORMAL, Place::Air, false, 3.5},
      {"on the ground", Kind::GRAVITY_READY_1, Place::Floor, false, 0},
      {"in the air", Kind::GRAVITY_READY_1, Place::Air, false, 3.5},
      {"on the ground", role::robot, Place::Floor, false, 0},
      {"in the air", role::robot, Place::Air, false, 4},
      {"running on a ceiling", Kind::ANTI_NORMAL, Place::Ceiling, false, -2.5},
      {"in the air", Kind::GRAVITY_READY_2, Place::Air, false, -2.5},
      {"in the air", role::ship, Place::Air, false, 1.5},
      {"in the air", Kind::nave_locasss, Place::Air, false, -1.5},
      {"holding the control", Kind::Nuve_voladora, Place::Air, true, -1},
      {"not holding the control", Kind::Nuve_voladora, Place::Air, false, 1},
      {"in the air", role::arrow, Place::Air, false, 0},
      {"in the air", role::fast_arrow, Place::Air, false, 0},
      {"in the air", role::reversed_arrow, Place::Air, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(kind_name(c.form)) + " " + c.situation);
    const double y = c.place == Place::Floor     ? kOnFloor
                     : c.place == Place::Ceiling ? kCeilingBottom
                                                 : kAir;
    Level level;
    // The spike shares the avatar's row, so the contact comes in frame 2 in every case, before the
    // form can travel far from its starting place.
    level.put(c.form, kX, y).put(Kind::O_PICO_02, kSpikeInTwoFrames, y);
    // Ground below the air cases too: the dead avatar sinks through it.
    if (c.place != Place::Ceiling) level.floor(kFloorTop);
    if (c.place == Place::Ceiling) level.ceiling(kCeilingBottom);
    World& w = level.start(up(c.held, false));
    // start() has already run frame 1. The avatar must still be in its form here, so that the
    // death in the next step is the spike's doing.
    ASSERT_EQ(w.at(kAvatar).kind, id(c.form));
    level.step(up(c.held, c.held));
    ASSERT_EQ(w.at(kAvatar).kind, id(Kind::O_MUERTE_01));
    std::vector<double> dx, dy;
    for (int f = 1; f <= 39; ++f) {
      // This must be a copy: a reference would show the position after the step, and both
      // differences would come out as 0.
      const Instance before = w.at(kAvatar);
      // These steps are given no input, yet the held Nuve_voladora row still expects -1 in all 39
      // frames: the pull is fixed at the contact and ignores the control afterwards.
      level.step();
      dx.push_back(w.at(kAvatar).x() - before.x());
      dy.push_back(w.at(kAvatar).y() - before.y());
    }
    EXPECT_EQ(dx, std::vector<double>(39, 0));
    // Comparing whole lists demands the same drift from the first frame to the last, so a pull
    // that built up like gravity would fail. The drifts are multiples of one half, which doubles
    // hold exactly.
    EXPECT_EQ(dy, std::vector<double>(39, c.drift));
  }
}

TEST(Death, ThrowsOneDebrisParticlePerFrameThatKeepsItsRandomVelocity) {
  Level level = dies_on_the_floor();
  World& w = level.start();
  step_until_dead(level);
  struct Velocity {
    double h, v;
  };
  std::map<InstanceId, Velocity> thrown;
  std::size_t leftward = 0, rightward = 0;
  for (int f = 1; f <= 39; ++f) {
    level.step();
    // The total equals the frame number, so one piece is added per frame and none disappears
    // before the restart.
    ASSERT_EQ(w.count(id(role::death_debris)), static_cast<std::size_t>(f));
    const Instance& dead = w.at(kAvatar);
    for (const Instance& d : w.instances()) {
      if (!d.alive || d.kind != id(role::death_debris)) continue;
      EXPECT_EQ(d.gravity, 0);
      // The velocities are random fractions, so adding one to a position rounds; hence the
      // tolerance here, while the stored velocities below are compared exactly.
      EXPECT_NEAR(d.x() - d.previous_x(), d.hspeed, 1e-9) << "it flies in a straight line";
      EXPECT_NEAR(d.y() - d.previous_y(), d.vspeed, 1e-9);
      auto known = thrown.find(d.id);
      if (known != thrown.end()) {
        EXPECT_EQ(d.hspeed, known->second.h) << "debris keeps the velocity it was given";
        EXPECT_EQ(d.vspeed, known->second.v);
        continue;
      }
      // Newly thrown: from where the dead avatar stood, upward 0 to 10, sideways -5 to 5.
      EXPECT_EQ(d.previous_x(), dead.previous_x());
      EXPECT_EQ(d.previous_y(), dead.previous_y());
      // The open and closed ends follow from negating an upward speed that may be 0 but stays
      // below 10. Sideways it is the lower end, -5, that can occur.
      EXPECT_GT(d.vspeed, -10);
      EXPECT_LE(d.vspeed, 0);
      EXPECT_GE(d.hspeed, -5);
      EXPECT_LT(d.hspeed, 5);
      // The comparison adds 1 or 0. A piece with no sideways speed counts for neither side.
      leftward += d.hspeed < 0;
      rightward += d.hspeed > 0;
      thrown[d.id] = {d.hspeed, d.vspeed};
    }
  }
  EXPECT_EQ(thrown.size(), 39u);
  EXPECT_GT(leftward, 0u);
  EXPECT_GT(rightward, 0u);
}

// A NORMAL avatar that dies in the open in the second frame and then sinks 3.5 per frame: its
// bottom edge is at 150.5 after the contact, so something whose top is at 184 is first touched
// by the dead avatar in frame 10 of the count, and never by the living one.
Level sinks_onto(Kind below) {
  Level level;
  level.put(Kind::NORMAL, kX, 100).put(Kind::O_PICO_02, kSpikeInTwoFrames, 100).put(below, kX, 184);
  // When the object below is itself the controller, a second one is left out, so the room has a
  // single controller either way.
  if (below != Kind::reinicio) level.put(Kind::reinicio, kAway, 0);
  return level;
}

TEST(Death, TheDeadAvatarTouchingTheControllerRestartsAtOnceWithoutAnAdvert) {
  Level level = sinks_onto(Kind::reinicio);
  World& w = level.start();
  level.step();
  ASSERT_EQ(w.at(kAvatar).kind, id(Kind::O_MUERTE_01));
  // The bottom edge is at 150.5 + 9 * 3.5 = 182 after frame 9, still above 184, and at 185.5 after
  // frame 10, the first touch.
  for (int f = 1; f <= 9; ++f) {
    level.step();
    ASSERT_EQ(events_of(w, EventType::RoomStart), 0u) << "frame " << f;
  }
  // The touch only asks for the restart. This frame still finishes and counts to 10, and the room
  // starts again in the next one.
  level.step();
  EXPECT_EQ(w.reloj, 10);
  level.step();
  EXPECT_EQ(events_of(w, EventType::RoomStart), 1u) << "one restart for the two handlers";
  EXPECT_EQ(w.adverts_requested(), 0u);
  EXPECT_EQ(w.reloj, 0);
  EXPECT_EQ(w.at(kAvatar).kind, id(Kind::NORMAL));
}

TEST(Death, Object196RemovesTheDeadAvatarAndTheCountStopsThere) {
  Level level = sinks_onto(role::black_hole);
  World& w = level.start();
  level.step();
  ASSERT_EQ(w.at(kAvatar).kind, id(Kind::O_MUERTE_01));
  for (int f = 1; f <= 9; ++f) level.step();
  ASSERT_TRUE(w.exists(kAvatar));
  level.step();
  EXPECT_FALSE(w.exists(kAvatar));
  EXPECT_EQ(w.reloj, 10);
  // A count still running from 10 would reach 40 within 30 of these steps, so 60 leave ample room
  // for an advert or restart to show up.
  for (int f = 0; f < 60; ++f) {
    level.step();
    EXPECT_EQ(events_of(w, EventType::RoomStart), 0u);
  }
  EXPECT_EQ(w.reloj, 10);
  EXPECT_EQ(w.adverts_requested(), 0u);
  EXPECT_EQ(w.count(id(Kind::O_MUERTE_01)), 0u);
}

TEST(Death, Object196RemovesANormalAvatarWithoutADeathAndLetsTheOtherFormsPass) {
  for (Kind form : kForms) {
    SCOPED_TRACE(kind_name(form));
    Level level;
    // Both stand on the same spot, so they overlap from frame 1, which start() runs. A NORMAL
    // avatar is therefore gone before the first step.
    level.put(form, kX, kAir).put(role::black_hole, kX, kAir).put(Kind::reinicio, kAway, 0);
    World& w = level.start();
    if (form != Kind::NORMAL) {
      for (int f = 0; f < 3; ++f) level.step();
      ASSERT_TRUE(w.exists(kAvatar));
      EXPECT_EQ(w.at(kAvatar).kind, id(form));
      continue;
    }
    EXPECT_FALSE(w.exists(kAvatar));
    EXPECT_EQ(w.count(id(Kind::O_MUERTE_01)), 0u);
    for (int f = 0; f < 50; ++f) {
      level.step();
      EXPECT_EQ(events_of(w, EventType::RoomStart), 0u);
    }
    // With no dead avatar there is nothing to count, so reloj does not even begin, unlike the case
    // above where it stopped at 10.
    EXPECT_EQ(w.reloj, 0);
    EXPECT_EQ(w.adverts_requested(), 0u);
  }
}

TEST(Death, TheDeathTrapMovesLeftAt15WhateverItsVelocityAndRestartsWithAnAdvert) {
  // It reaches the controller's band (100 to 140) in frame 31.
  Level level;
  level.put(Kind::O_MUERTE_02, 600, kAir).put(Kind::reinicio, 100, 0);
  World& w = level.start();
  // Ids follow the order of placement from 1, and the trap is put first. No avatar is in this
  // level, so the trap brings about the restart alone.
  const InstanceId trap = 1;
  EXPECT_EQ(w.at(trap).x(), 585);
  EXPECT_EQ(w.at(trap).y(), kAir);
  for (int f = 2; f <= 30; ++f) {
    // The two velocities push it right and down, then left and up. The step must still be 15
    // leftward with y unchanged, whatever was set.
    if (f == 6) w.at(trap).set_velocity(50, 30);
    if (f == 12) w.at(trap).set_velocity(-3, -8);
    const Instance before = w.at(trap);
    level.step();
    EXPECT_EQ(w.at(trap).x() - before.x(), -15) << "frame " << f;
    EXPECT_EQ(w.at(trap).y(), kAir) << "frame " << f;
    EXPECT_EQ(events_of(w, EventType::Advert), 0u) << "frame " << f;
  }
  // After frame 30 the trap is at 600 - 30 * 15 = 150, clear of the band's edge at 140. This step
  // takes it to 135 and into the controller.
  level.step();
  EXPECT_EQ(events_of(w, EventType::Advert), 1u);
  EXPECT_EQ(events_of(w, EventType::RoomStart), 0u);
  level.step();
  EXPECT_EQ(events_of(w, EventType::RoomStart), 1u);
  EXPECT_EQ(w.adverts_requested(), 1u);
}

TEST(Death, Object191RestartsTheLevelInItsFirstFrameEveryTime) {
  Level level;
  level.put(role::instant_restart, 600, kAir).put(Kind::O_DECO_02, 900, kAir);
  World& w = level.start();
  // start() ran a first frame that already asked for a restart, so every step here is the first
  // frame of a new room. The decoration shows it: 900 - 15 = 885 each time, where a second frame
  // would give 870.
  for (int f = 0; f < 5; ++f) {
    level.step();
    EXPECT_EQ(events_of(w, EventType::RoomStart), 1u);
    EXPECT_EQ(level.the(Kind::O_DECO_02).x(), 885) << "the room never gets past its first frame";
  }
  EXPECT_EQ(w.adverts_requested(), 0u);
}

TEST(Death, TriggersPortalsAndHazardsPassOverTheDeadAvatar) {
  // Each of them overlaps the dead avatar well before the count ends.
  Level level = dies_on_the_floor();
  level.put(Kind::O_PICO_02, kX + 120, kOnFloor)
      .put(Kind::O_NORMALSITO, kX + 200, kOnFloor - 80)
      .put(Kind::EL_CAMBIO_X1, kX + 300, 0)
      .put(role::reverse_trigger, kX + 400, 0);
  World& w = level.start();
  step_until_dead(level);
  for (int f = 1; f <= 39; ++f) {
    level.step();
    ASSERT_EQ(w.at(kAvatar).kind, id(Kind::O_MUERTE_01)) << "frame " << f;
    EXPECT_EQ(w.at(kAvatar).y(), kOnFloor);
    EXPECT_EQ(w.reloj, f);
  }
  // At 15 per frame the trigger covers at least 585 pixels in the 39 steps, so from 400 to the
  // right it ends well to the left of the avatar. This makes sure the loop really tested all of
  // them.
  EXPECT_LT(level.the(role::reverse_trigger).x(), kX - 40) << "the last of them has passed";
  for (const Instance& in : w.instances()) {
    if (in.alive && in.kind == id(Kind::O_PISO_01)) {
      // A fired EL_CAMBIO_X1 would have set the floor to -22 and a fired reverse trigger would
      // have sent it rightward, so -15 shows that neither took effect.
      EXPECT_EQ(in.hspeed, -15);
    }
  }
  level.step();
  // The advert still comes in frame 40, so the second spike did not start the count over.
  EXPECT_EQ(events_of(w, EventType::Advert), 1u);
}

}  // namespace
}  // namespace ritmo::testing
