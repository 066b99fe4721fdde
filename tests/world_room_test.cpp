// Starting, restarting and leaving rooms, sounds and adverts, and the world as a value.
#include <gtest/gtest.h>

#include <utility>

#include "engine_rig.h"

namespace ritmo::testing {
namespace {

// SetUp runs before each test body, so every world a test starts already has the counter's
// handlers, which record creation, room start and frame end in the shared log. The lever gets no
// handler here; a test that needs a request made from inside a frame gives it one.
struct Rooms : ::testing::Test {
  Rig rig;
  KindId lever = rig.kind("lever");
  KindId counter = rig.kind("counter");
  void SetUp() override {
    rig.rules.kind(counter).on_create = [](World& w, InstanceId) {
      log().push_back("create in " + w.room_name());
    };
    rig.rules.kind(counter).on_room_start = [](World& w, InstanceId) {
      log().push_back("room start in " + w.room_name());
    };
    rig.rules.kind(counter).on_end_step = [](World& w, InstanceId) {
      log().push_back("end " + std::to_string(w.frame()));
    };
  }
};

TEST_F(Rooms, CreationHandlersRunInLayoutOrderThenRoomStartHandlers) {
  World w = rig.start(rig.room("A", {{counter, 0, 0}, {counter, 0, 0}}));
  w.step(no_input());
  // Both creations come before either room start, so a room start handler can count on the whole
  // layout being there. All of it happens within the first step().
  EXPECT_EQ(log(), (std::vector<std::string>{"create in A", "create in A", "room start in A",
                                             "room start in A", "end 1", "end 1"}));
  ASSERT_EQ(w.events().size(), 1u);
  EXPECT_EQ(w.events()[0], (Event{EventType::RoomStart, 0, false, "A"}));
}

TEST_F(Rooms, ARoomChangeRequestedMidFrameLetsTheFrameFinishAndTakesEffectAfterIt) {
  // The request is made in the per-frame step, ahead of the end-of-frame handlers, so "end 2" can
  // only be logged if the frame goes on after it.
  rig.rules.kind(lever).on_step = [](World& w, InstanceId) {
    if (w.frame() == 2) w.go_to("B");
  };
  rig.room("B", {{counter, 0, 0}});
  World w = rig.start(rig.room("A", {{lever, 0, 0}, {counter, 0, 0}}));
  w.step(no_input());
  w.step(no_input());
  EXPECT_EQ(w.room_name(), "A");
  EXPECT_EQ(log().back(), "end 2");  // the rest of frame 2 ran in room A
  log().clear();
  w.step(no_input());
  EXPECT_EQ(w.room_name(), "B");
  // The step that enters B also runs a full frame there, and the frame count carries on from room
  // A instead of starting over.
  EXPECT_EQ(log(), (std::vector<std::string>{"create in B", "room start in B", "end 3"}));
  EXPECT_EQ(w.instances().size(), 1u);  // nothing of room A is left
}

TEST_F(Rooms, QuittingWinsOtherwiseTheFirstRequestOfTheFrameWins) {
  struct Case {
    const char* name;
    Handler requests;
    const char* room_after;
    bool quits;
  };
  rig.room("B", {});
  rig.room("C", {});
  const std::vector<Case> cases = {
      {"first wins", [](World& w, InstanceId) { w.go_to("B"), w.go_to("C"), w.restart_room(); },
       "B", false},
      {"restart first", [](World& w, InstanceId) { w.restart_room(), w.go_to("C"); }, "A", false},
      {"quit wins", [](World& w, InstanceId) { w.go_to("B"), w.quit(); }, "A", true},
  };
  for (const Case& c : cases) {
    rig.rules.kind(lever).on_step = c.requests;
    World w = rig.start(rig.room("A", {{lever, 0, 0}}));
    w.step(no_input());
    EXPECT_EQ(w.quitting(), c.quits) << c.name;
    if (c.quits) {
      EXPECT_EQ(w.events().back().type, EventType::Quit) << c.name;
    }
    // The first step only records the request; this one carries it out. For the quit case the name
    // must still be A, which shows that the earlier go_to("B") was dropped.
    w.step(no_input());
    EXPECT_EQ(w.room_name(), c.room_after) << c.name;
  }
}

TEST_F(Rooms, RestartingCreatesTheLayoutAfreshWithTheRoomsOwnLook) {
  rig.rules.kind(lever).on_step = [](World& w, InstanceId s) {
    w.at(s).set_hspeed(7);
    w.look().background_image = 3;
    if (w.frame() == 3) w.restart_room();
  };
  RoomLayout a;
  a.name = "A";
  a.look.background_image = 1;
  a.placements = {{lever, 10, 0}};
  World w = rig.start(rig.rooms.add(a));
  // Copied before any step, so that one step on the copy gives a reference for what a freshly
  // started room looks like after one frame.
  World first_frame = w;
  first_frame.step(no_input());
  for (int f = 0; f < 4; ++f) w.step(no_input());
  // Frames 1 to 3 move the lever from 10 to 17, 24 and 31, and the third asks for the restart.
  // Frame 4 places it at 10 again and moves it by 7.
  EXPECT_EQ(w.instances()[0].x(), 17);  // one frame's motion after the restart
  // Ids are handed out from the start again after a restart, so the recreated lever has the same
  // id as in the first frame.
  EXPECT_EQ(w.instances()[0].id, first_frame.instances()[0].id);
  EXPECT_EQ(w.instances(), first_frame.instances());
}

TEST_F(Rooms, GoingToARoomTheGameDoesNotHaveIsAFaultNotACrash) {
  rig.rules.kind(lever).on_step = [](World& w, InstanceId) { w.restart_game(); };
  World w = rig.start(rig.room("A", {{lever, 0, 0}}));
  w.step(no_input());
  EXPECT_EQ(w.events().back().type, EventType::GameRestart);
  w.step(no_input());
  EXPECT_EQ(w.fault(), "cannot go to room 'MENU_01': the game has no room 'MENU_01'");
  // After a fault the world stands still: a further step() must not advance the frame count.
  const auto frame = w.frame();
  w.step(no_input());
  EXPECT_EQ(w.frame(), frame);
}

TEST(WorldServices, SoundsKnowWhenAOncePlayedTrackEnds) {
  Rig rig;
  const SoundId track = rig.rules.add_sound({"track", 5});
  const KindId music = rig.kind("music");
  // A handler without captures cannot read the test's locals, so the sound id reaches it through a
  // static.
  static SoundId t;
  t = track;
  rig.rules.kind(music).on_room_start = [](World& w, InstanceId) {
    w.stop_sound(t);
    w.play_sound(t, false);
  };
  World w = rig.start(rig.room("A", {{music, 0, 0}}));
  w.step(no_input());
  EXPECT_EQ(w.events().back(), (Event{EventType::SoundPlay, track, false, {}}));
  // The track starts in frame 1 with a length of 5. It is still playing after frames 1 to 4 and
  // has ended after frame 5.
  for (int f = 0; f < 4; ++f) {
    EXPECT_TRUE(w.sound_playing(track)) << f;
    w.step(no_input());
  }
  EXPECT_FALSE(w.sound_playing(track));
}

TEST(WorldServices, ACopiedWorldRunsTheSameFramesAsTheOriginal) {
  Rig rig;
  const KindId k = rig.kind("jitter");
  rig.rules.kind(k).on_step = [](World& w, InstanceId s) {
    w.at(s).set_velocity(w.random().real(-2, 2), w.random().real(-2, 2));
    // The range includes both ends, so 0 comes up about once in 11 draws. Even the reseeding must
    // depend only on state that a copy carries, or the two worlds would part here.
    if (w.random().integer(10) == 0) w.random().reseed_unpredictably();
  };
  World a = rig.start(rig.room("A", {{k, 0, 0}, {k, 50, 50}}));
  for (int f = 0; f < 10; ++f) a.step(no_input());
  World b = a;
  for (int f = 0; f < 50; ++f) {
    a.step(no_input());
    b.step(no_input());
  }
  EXPECT_TRUE(a.same_state(b));
  // One extra frame must make the worlds differ, which proves that the comparison above can fail.
  b.step(no_input());
  EXPECT_FALSE(a.same_state(b));
}

// Reading an id with no instance would read outside the world's instances: a build with
// assertions stops there, for an id that was removed and for one that was never given out.
TEST(WorldServices, ReadingAnIdWithNoInstanceStopsABuildWithAssertions) {
#ifdef NDEBUG
  GTEST_SKIP() << "assertions are off in this build";
#else
  Rig rig;
  const KindId block = rig.kind("block");
  World w = rig.start(rig.room("A", {{block, 0, 0}, {block, 20, 0}}));
  w.step(no_input());
  w.destroy(1);
  EXPECT_FALSE(w.at(1).alive);  // destroyed but still held until the frame ends
  w.step(no_input());
  // Id 1 was released when the frame ended; id 3 was never given out, as the layout used only 1
  // and 2.
  for (InstanceId gone : {InstanceId{1}, InstanceId{3}}) {
    EXPECT_DEATH((void)w.at(gone), "kNoSlot") << gone;
    // The const view selects the const overload of at(), which needs the same check.
    EXPECT_DEATH((void)std::as_const(w).at(gone), "kNoSlot") << gone;
  }
#endif
}

TEST(WorldServices, RandomIntegersCoverTheWholeInclusiveRange) {
  Random r(3);
  std::vector<int> seen(256);
  for (int i = 0; i < 20000; ++i) ++seen[static_cast<std::size_t>(r.integer(255))];
  // An even spread gives about 78 hits per value (20000 / 256), so a floor of 30 tolerates chance
  // but catches a value that is missing or rare, including the ends 0 and 255.
  for (int v = 0; v < 256; ++v) EXPECT_GT(seen[static_cast<std::size_t>(v)], 30) << v;
  for (int i = 0; i < 1000; ++i) {
    const double x = r.real(-5, 5);
    // Unlike integer(), real() leaves out its upper bound.
    EXPECT_TRUE(x >= -5 && x < 5);
  }
}

}  // namespace
}  // namespace ritmo::testing
