// The level end, the level controller, the two trail sweepers and the global keys they carry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine_rig.h"
#include "kinds/groups.h"
#include "kinds/kinds.h"
#include "kinds/roles.h"
#include "level_rig.h"

namespace ritmo::testing {
namespace {

// Builds small rooms with Level, steps them and reads the outcome from the world's events and
// state. Kinds and further rooms are added before start, which returns the World after the room's
// first frame; each step then runs one more. The event list holds one frame only, so it is read
// after each step whose events matter. A change of room asked for in one frame shows as RoomStart
// in the next, which is why many tests step once more after a touch or a key.
constexpr double kFloorTop = 400;
// Positions are top edges: a form of height kFormSize placed here stands on the floor.
constexpr double kOnFloor = kFloorTop - kFormSize;
// A full-height band placed here reaches the avatar in the room's second frame.
constexpr double kBandInTwoFrames = kX + 55;
// Far to the left of the avatar, for a controller that must be in the room but not be touched.
constexpr double kAway = -2000;

// A room with nothing in it, enough as the target of a room change.
RoomLayout empty_room(const std::string& name) {
  RoomLayout room;
  room.name = name;
  return room;
}

// Steps `frames` frames and counts the room starts among them.
std::size_t restarts_over(Level& level, int frames) {
  // Summed step by step, because the next step replaces the events of the last.
  std::size_t n = 0;
  for (int f = 0; f < frames; ++f) {
    level.step();
    n += events_of(level.world(), EventType::RoomStart);
  }
  return n;
}

// The touch falls in the second frame, the first step after start: it tells LevelComplete, and
// RoomStart follows one step later. The fast arrow must give neither.
TEST(LevelEnd, TheLevelEndRestartsTheLevelForTenFormsButNotTheFastArrow) {
  for (Kind form : kForms) {
    SCOPED_TRACE(kind_name(form));
    Level level;
    level.put(form, kX, kAir).put(Kind::NEXT_LEVEL_FINAL, kBandInTwoFrames, 0);
    World& w = level.start();
    level.step();
    EXPECT_EQ(events_of(w, EventType::RoomStart), 0u);
    EXPECT_EQ(events_of(w, EventType::LevelComplete), form != role::fast_arrow ? 1u : 0u);
    if (form != role::fast_arrow) {
      level.step();
      EXPECT_EQ(events_of(w, EventType::RoomStart), 1u);
      EXPECT_EQ(w.adverts_requested(), 0u);
      continue;
    }
    // Only the fast arrow gets here. Eight more frames carry the level end from 55 right of kX to
    // more than 40 left of it, so the arrow has met it and survived unchanged.
    EXPECT_EQ(restarts_over(level, 8), 0u);
    ASSERT_TRUE(w.exists(kAvatar));
    EXPECT_EQ(w.at(kAvatar).kind, id(role::fast_arrow));
    EXPECT_LT(level.the(Kind::NEXT_LEVEL_FINAL).x(), kX - 40) << "the level end scrolled past";
  }
}

// The front ends tell a win from a death by the level-complete event: in the frame of the touch,
// once however many level ends the form touches, and only when the level end's restart is the
// one that frame ends with.
TEST(LevelEnd, TouchingTheLevelEndTellsTheLevelIsCompleteInThatFrameOnce) {
  struct Case {
    const char* what;
    std::vector<double> level_ends;  // x of each
    Button held;                     // in the frame of the touch; Button::Up does nothing here
    std::size_t completions;
  };
  const std::vector<Case> cases = {
      {"one level end", {kBandInTwoFrames}, Button::Up, 1},
      {"two level ends touched at once", {kBandInTwoFrames, kBandInTwoFrames + 4}, Button::Up, 1},
      {"Backspace asked for the menu first", {kBandInTwoFrames}, Button::Backspace, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Level level;
    // The controller stands out of reach but holds the global keys; without a key holder the
    // Backspace case would do nothing.
    level.put(Kind::NORMAL, kX, kAir).put(Kind::reinicio, kAway, 0);
    for (double x : c.level_ends) level.put(Kind::NEXT_LEVEL_FINAL, x, 0);
    level.also(empty_room("MENU_01"));
    World& w = level.start();
    EXPECT_EQ(events_of(w, EventType::LevelComplete), 0u) << "not yet touched";
    // The button is down in the very frame of the touch, so the two requests for a room change
    // compete there.
    level.step(holding(c.held));
    ASSERT_EQ(events_of(w, EventType::LevelComplete), c.completions);
    EXPECT_EQ(events_of(w, EventType::RoomStart), 0u) << "the restart comes in the next frame";
    if (c.completions > 0) {
      // The event carries the name of the room just completed, and it is the last one of its
      // frame.
      EXPECT_EQ(w.events().back().room, "TEST");
    }
    level.step();
    // One start in all three cases: two level ends do not restart twice, and after Backspace this
    // is the start of the menu.
    EXPECT_EQ(events_of(w, EventType::RoomStart), 1u);
    EXPECT_EQ(events_of(w, EventType::LevelComplete), 0u);
  }
}

TEST(LevelEnd, TheDeadAvatarTouchingTheLevelEndChangesNothing) {
  // The avatar dies on the spike in frame 3; the level end passes over it in frames 11 to 16.
  Level level;
  level.put(Kind::NORMAL, kX, kOnFloor)
      .floor(kFloorTop)
      .put(Kind::O_PICO_02, kX + 60, kOnFloor)
      .put(Kind::NEXT_LEVEL_FINAL, kX + 200, 0)
      .put(Kind::reinicio, kAway, 0);
  World& w = level.start();
  level.step();
  level.step();
  ASSERT_EQ(w.at(kAvatar).kind, id(Kind::O_MUERTE_01));
  // Records that the level end really overlapped the dead avatar; without that, the absence of a
  // restart would prove nothing.
  bool touched = false;
  for (int f = 1; f <= 39; ++f) {
    level.step();
    ASSERT_EQ(events_of(w, EventType::RoomStart), 0u) << "frame " << f;
    touched |= w.box_of(level.the(Kind::NEXT_LEVEL_FINAL)).overlaps(w.box_of(w.at(kAvatar)));
  }
  EXPECT_TRUE(touched);
  // One count for each of the 39 frames since the death: the touch neither reset nor stopped it.
  EXPECT_EQ(w.reloj, 39);
}

TEST(LevelEnd, TheControllerSetsTheDeathCountToZeroWheneverItsRoomStarts) {
  for (bool with_controller : {true, false}) {
    SCOPED_TRACE(with_controller ? "with a controller" : "without one");
    Level level;
    level.put(Kind::O_DECO_02, 600, kAir);
    if (with_controller) level.put(Kind::reinicio, kAway, 0);
    World& w = level.start();
    // Set by hand to a value that a restart must visibly clear. The room without a controller
    // keeps 25, which shows that the controller resets it and not the restart itself.
    w.reloj = 25;
    w.restart_room();
    level.step();
    ASSERT_EQ(events_of(w, EventType::RoomStart), 1u);
    EXPECT_EQ(w.reloj, with_controller ? 0 : 25);
  }
}

// A kind that sends NORMAL elsewhere on touch, with the name of the room it leads to.
struct Exit {
  Kind holder;
  const char* room;
};
constexpr Exit kExits[] = {{Kind::reinicio, "MENU_01"}, {role::secret_door, "room9"}};

TEST(LevelEnd, NormalTouchingTheControllerOrTheExitSweeperLeavesForItsRoom) {
  for (const Exit& e : kExits) {
    SCOPED_TRACE(kind_name(e.holder));
    Level level;
    // The holder overlaps the avatar from the start, so the touch falls in the first frame and the
    // first step already enters the new room.
    level.put(Kind::NORMAL, kX, kOnFloor).floor(kFloorTop).put(e.holder, kX + 10, kOnFloor - 40);
    // Both target rooms exist in both cases, so a wrong target shows as a wrong name and not as a
    // missing room.
    level.also(empty_room("MENU_01")).also(empty_room("room9"));
    World& w = level.start();
    // Music started before the change must play on: leaving this way sends no SoundStop.
    w.play_sound(id(Sound::SD_NIVEL_1_LIFE), true);
    level.step();
    ASSERT_EQ(events_of(w, EventType::RoomStart), 1u);
    EXPECT_EQ(w.events()[0].room, e.room);
    EXPECT_EQ(w.room_name(), e.room);
    EXPECT_EQ(events_of(w, EventType::SoundStop), 0u);
    EXPECT_TRUE(w.sound_playing(id(Sound::SD_NIVEL_1_LIFE)));
    EXPECT_EQ(w.adverts_requested(), 0u);
  }
}

// The same touch as in the test above, but with neither target room added, so the change cannot be
// made. The fault must name the room asked for.
TEST(LevelEnd, GoingToARoomTheGameLacksIsACleanFault) {
  for (const Exit& e : kExits) {
    SCOPED_TRACE(kind_name(e.holder));
    Level level;
    level.put(Kind::NORMAL, kX, kOnFloor).floor(kFloorTop).put(e.holder, kX + 10, kOnFloor - 40);
    World& w = level.start();
    level.step();
    EXPECT_NE(w.fault().find(e.room), std::string::npos) << w.fault();
    // Taken after the fault; a further step must leave the frame number where it is.
    const std::uint64_t frame = w.frame();
    level.step();
    EXPECT_EQ(w.frame(), frame) << "a world with a fault stops stepping";
  }
}

TEST(LevelEnd, OtherFormsTouchingTheControllerOrTheExitSweeperChangeNothing) {
  for (const Exit& e : kExits) {
    for (Kind form : kForms) {
      if (form == Kind::NORMAL) continue;
      SCOPED_TRACE(std::string(kind_name(form)) + " at " + std::string(kind_name(e.holder)));
      Level level;
      level.put(form, kX, kAir).put(e.holder, kX + 10, kAir - 20);
      level.also(empty_room("MENU_01")).also(empty_room("room9"));
      World& w = level.start();
      // Checks the overlap first, so that "nothing changed" cannot come from a form that missed
      // the holder.
      ASSERT_TRUE(w.box_of(level.the(e.holder)).overlaps(w.box_of(w.at(kAvatar))));
      EXPECT_EQ(restarts_over(level, 5), 0u);
      EXPECT_EQ(w.room_name(), "TEST");
      EXPECT_TRUE(w.fault().empty());
      EXPECT_EQ(w.at(kAvatar).kind, id(form));
    }
  }
}

TEST(LevelEnd, SweepersDestroyTheTrailParticlesExceptTheReversedArrowsOwn) {
  struct Trail {
    Kind kind;
    // False for O_TRAIL_08 alone. It must still be there after the four steps, which also shows
    // that the particles of the other kinds are not all gone for want of time.
    bool swept;
  };
  const std::vector<Trail> trails = {
      {Kind::O_TRAIL_01, true}, {Kind::O_TRAIL_02, true},  {Kind::O_TRAIL_03, true},
      {Kind::O_TRAIL_04, true}, {Kind::O_TRAIL_05, true},  {Kind::O_TRAIL_06, true},
      {Kind::O_TRAIL_07, true}, {Kind::O_TRAIL_08, false},
  };
  for (Kind sweeper : {role::secret_door, role::trail_sweeper}) {
    for (const Trail& t : trails) {
      SCOPED_TRACE(std::string(kind_name(t.kind)) + " at " + std::string(kind_name(sweeper)));
      Level level;
      level.put(sweeper, 600, kAir - 20).put(t.kind, 610, kAir);
      World& w = level.start();
      for (int f = 0; f < 4; ++f) level.step();
      EXPECT_EQ(w.count(id(t.kind)), t.swept ? 0u : 1u);
      ASSERT_EQ(w.count(id(sweeper)), 1u);
      // The sweeper itself must come through the contact in its place and with its kind.
      EXPECT_EQ(level.the(sweeper).x(), 600);
      EXPECT_EQ(level.the(sweeper).kind, id(sweeper));
    }
  }
}

TEST(LevelEnd, GlobalKeysActWhileHeldInARoomWithAKeyHolder) {
  struct Holders {
    const char* name;
    std::vector<Kind> kinds;
  };
  const std::vector<Holders> rooms = {
      {"controller", {Kind::reinicio}},
      {"exit sweeper", {role::secret_door}},
      {"plain sweeper", {role::trail_sweeper}},
      {"all three, acting as one", {Kind::reinicio, role::secret_door, role::trail_sweeper}},
  };
  for (const Holders& r : rooms) {
    for (Button key : {Button::Delete, Button::Ctrl, Button::Backspace}) {
      SCOPED_TRACE(std::string(r.name) + ", " + std::string(button_name(key)));
      Level level;
      double x = 1000;
      // x grows before use, so the holders stand at 1100, 1200 and 1300, apart from each other.
      // The room with all three must still give one event for a key, not three.
      for (Kind k : r.kinds) level.put(k, x += 100, 0);
      level.also(empty_room("MENU_01"));
      World& w = level.start();
      w.play_sound(id(Sound::SD_NIVEL_1_LIFE), true);
      // Held, not newly pressed: the keys act in every frame they are down.
      level.step(holding(key));
      // Collected over both frames, since the step that changes the room replaces these events.
      std::size_t adverts = events_of(w, EventType::Advert);
      std::size_t stops = events_of(w, EventType::SoundStop);
      // Ctrl quits within the frame. Delete and Backspace both lead to MENU_01 one frame later,
      // and only Delete also tells GameRestart.
      if (key == Button::Ctrl) {
        EXPECT_EQ(events_of(w, EventType::Quit), 1u);
        EXPECT_TRUE(w.quitting());
      } else {
        EXPECT_EQ(events_of(w, EventType::GameRestart), key == Button::Delete ? 1u : 0u);
        EXPECT_EQ(events_of(w, EventType::RoomStart), 0u);
        level.step();
        adverts += events_of(w, EventType::Advert);
        stops += events_of(w, EventType::SoundStop);
        ASSERT_EQ(events_of(w, EventType::RoomStart), 1u);
        EXPECT_EQ(w.room_name(), "MENU_01");
        EXPECT_FALSE(w.quitting());
      }
      EXPECT_EQ(adverts, 0u);
      EXPECT_EQ(stops, 0u);
      EXPECT_TRUE(w.sound_playing(id(Sound::SD_NIVEL_1_LIFE)));
    }
  }
}

TEST(LevelEnd, GlobalKeysDoNothingInARoomWithoutAKeyHolder) {
  for (Button key : {Button::Delete, Button::Ctrl, Button::Backspace}) {
    SCOPED_TRACE(button_name(key));
    Level level;
    // The level end is no key holder, so its presence must not make the keys work.
    level.put(Kind::NORMAL, kX, kOnFloor).floor(kFloorTop).put(Kind::NEXT_LEVEL_FINAL, 1200, 0);
    level.also(empty_room("MENU_01"));
    World& w = level.start();
    for (int f = 0; f < 3; ++f) {
      // The first frame gives a fresh press and the next two a held key, so neither form of input
      // may act.
      level.step(holding(key, f == 0 ? Edge::Pressed : Edge::Held));
      EXPECT_TRUE(w.events().empty());
    }
    // A room change asked for in the last held frame would show only now.
    level.step();
    EXPECT_TRUE(w.events().empty());
    EXPECT_EQ(w.room_name(), "TEST");
    EXPECT_FALSE(w.quitting());
  }
}

}  // namespace
}  // namespace ritmo::testing
