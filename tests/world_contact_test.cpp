// Contacts, solids, the place tests and the contact index.
#include <gtest/gtest.h>

#include <random>

#include "engine_rig.h"

namespace ritmo::testing {
namespace {

// Steps small rooms and checks what the contact handlers log, where bodies end up and what the
// place tests answer. The fixture's room holds a 10 by 10 body and, sharing one place with their
// top edge at y 100, a solid floor and a non-solid ghost, so a test picks the outcome by the
// body's height and speed. Handlers are registered before the world starts. They capture nothing:
// what they need comes from static variables, and what they saw goes to log().
struct Falling : ::testing::Test {
  Rig rig;
  KindId body = rig.kind("body", {0, 0, 10, 10});
  KindId floor = rig.kind("floor", {0, 0, 100, 10}, true);
  KindId ghost = rig.kind("ghost", {0, 0, 100, 10}, false);
  World start(double body_y, double vspeed) {
    // Static so that the handler below can read it without a capture. Each call overwrites it, so
    // a world should be started and used before the next call.
    static double v;
    v = vspeed;
    rig.rules.kind(body).on_create = [](World& w, InstanceId s) { w.at(s).set_vspeed(v); };
    return rig.start(rig.room("R", {{body, 0, body_y}, {floor, 0, 100}, {ghost, 0, 100}}));
  }
};

// The move from 85 by 10 would end at 95, with the body's bottom at 105 and 5 pixels into the
// floor. The handler logs 85, so the position was restored before it ran.
TEST_F(Falling, ContactWithASolidKindPutsTheInstanceBackBeforeTheHandler) {
  rig.rules.on_contact(body, floor, [](World& w, InstanceId s, InstanceId) {
    log().push_back("solid at " + std::to_string(w.at(s).y()));
  });
  rig.rules.on_contact(body, ghost, [](World& w, InstanceId s, InstanceId) {
    log().push_back("ghost at " + std::to_string(w.at(s).y()));
  });
  World w = start(85, 10);
  w.step(no_input());
  // The floor (id 2) comes before the ghost (id 3): the put-back leaves the body clear of both,
  // so the ghost's pair no longer overlaps.
  EXPECT_EQ(log(), (std::vector<std::string>{"solid at 85.000000"}));
}

// The body sinks into the solid floor here too, but no handler is registered for that pair, so
// nothing puts it back and it stays at 85 + 10 = 95.
TEST_F(Falling, ContactWithANonSolidKindLeavesTheInstanceWhereItMoved) {
  rig.rules.on_contact(body, ghost, [](World& w, InstanceId s, InstanceId) {
    log().push_back("ghost at " + std::to_string(w.at(s).y()));
  });
  World w = start(85, 10);
  w.step(no_input());
  EXPECT_EQ(log(), (std::vector<std::string>{"ghost at 95.000000"}));
}

// At 95 with no speed the body overlaps the ghost by 5 pixels throughout, so four steps log four
// entries, not just one for the first touch.
TEST_F(Falling, AContactHandlerRunsInEveryFrameOfTheOverlap) {
  rig.rules.on_contact(body, ghost, [](World&, InstanceId, InstanceId) { log().push_back("x"); });
  World w = start(95, 0);
  for (int f = 0; f < 4; ++f) w.step(no_input());
  EXPECT_EQ(log().size(), 4u);
}

TEST_F(Falling, MoveToContactStopsJustBeforeASolidAndNotAtAllWhenTouching) {
  struct Case {
    double start_y, max, expected_y;
  };
  // The floor's top is at 100; the body is 10 high.
  for (const Case& c : std::vector<Case>{
           {85, 12, 90},      // 5 free pixels: its bottom rests on the floor's top edge
           {70, 12, 82},      // more than 12 away: stops short after 12
           {89.5, 12, 89.5},  // half a pixel above: the next pixel would touch
           {95, 12, 95},      // already touching: does not move
       }) {
    // Each case gets a new world, and with zero speed the step leaves the body at its starting
    // height.
    World w = start(c.start_y, 0);
    w.step(no_input());
    const InstanceId id = w.instances()[0].id;
    // Direction 270 is down the screen, where y grows.
    w.move_to_contact(id, 270, c.max);
    EXPECT_EQ(w.at(id).y(), c.expected_y) << "from " << c.start_y;
  }
}

TEST_F(Falling, PlaceFreeLooksOnlyAtSolidKinds) {
  World w = start(90, 0);
  w.step(no_input());
  const InstanceId id = w.instances()[0].id;
  EXPECT_TRUE(w.place_free(id, 0, 0));   // bottom at 100 touches the floor's edge only
  EXPECT_FALSE(w.place_free(id, 0, 1));  // one pixel below overlaps the floor
  // The ghost covers the same area as the floor, so the same one-pixel shift meets it when it is
  // asked for by kind. One pixel up, the body's bottom is at 99 and clear of it.
  EXPECT_TRUE(w.place_meeting(id, 0, 1, ghost));
  EXPECT_FALSE(w.place_meeting(id, 0, -1, ghost));
}

// The kind is looked up again after the contact step, so the runner's own end handler is skipped.
// The flyer's step handler stays silent as well, because that part of the frame is over when the
// runner turns.
TEST(WorldContact, AnInstanceThatTurnsInTheContactStepRunsTheNewKindsEndOfFrameHandler) {
  Rig rig;
  const KindId portal = rig.kind("portal");
  const KindId runner = rig.kind("runner");
  const KindId flyer = rig.kind("flyer");
  static KindId flyer_kind;
  flyer_kind = flyer;
  rig.rules.on_contact(portal, runner, [](World& w, InstanceId self, InstanceId other) {
    w.destroy(self);
    w.turn_into(other, flyer_kind);
  });
  rig.rules.kind(runner).on_end_step = [](World&, InstanceId) { log().push_back("runner end"); };
  rig.rules.kind(flyer).on_end_step = [](World&, InstanceId) { log().push_back("flyer end"); };
  rig.rules.kind(flyer).on_step = [](World&, InstanceId) { log().push_back("flyer step"); };
  World w = rig.start(rig.room("R", {{portal, 0, 0}, {runner, 5, 0}}));
  w.step(no_input());
  EXPECT_EQ(log(), (std::vector<std::string>{"flyer end"}));
  EXPECT_EQ(w.instances().size(), 1u);
  EXPECT_EQ(w.instances()[0].look.image, rig.rules.kind(flyer).image);
}

// All three instances stand at one point, so both pairs overlap. The handler for t1 turns the
// owner into b, and the pair with t2 must then use b's handler, not the one a had at the start of
// the step.
TEST(WorldContact, AnOwnerThatTurnsCollidesAsItsNewKindForTheRemainingPairs) {
  Rig rig;
  const KindId a = rig.kind("a");
  const KindId b = rig.kind("b");
  const KindId t1 = rig.kind("t1");
  const KindId t2 = rig.kind("t2");
  static KindId b_kind;
  b_kind = b;
  rig.rules.on_contact(a, t1, [](World& w, InstanceId s, InstanceId) {
    log().push_back("a meets t1");
    w.turn_into(s, b_kind);
  });
  rig.rules.on_contact(a, t2,
                       [](World&, InstanceId, InstanceId) { log().push_back("a meets t2"); });
  rig.rules.on_contact(b, t2,
                       [](World&, InstanceId, InstanceId) { log().push_back("b meets t2"); });
  World w = rig.start(rig.room("R", {{a, 0, 0}, {t1, 0, 0}, {t2, 0, 0}}));
  w.step(no_input());
  EXPECT_EQ(log(), (std::vector<std::string>{"a meets t1", "b meets t2"}));
}

// The log is compared as a list, so the order counts as well as the set: owners in instance order,
// and for each owner its targets in instance order.
TEST(WorldContact, TheIndexFindsExactlyTheOverlapsThatABruteForceScanFinds) {
  // Owners of many sizes among targets spread over a long level, some far away or huge.
  Rig rig;
  const KindId owner = rig.kind("owner", {0, 0, 30, 30});
  const KindId small = rig.kind("small", {0, 0, 8, 8});
  const KindId big = rig.kind("big", {0, 0, 900, 40});
  const KindId ignored = rig.kind("ignored", {0, 0, 30, 30});
  auto record = [](World& w, InstanceId s, InstanceId o) {
    log().push_back(std::to_string(s) + "-" + std::to_string(o));
    (void)w;
  };
  rig.rules.on_contact(owner, small, record);
  rig.rules.on_contact(owner, big, record);
  // A fixed seed repeats the same placements on every run, so a failure can be reproduced.
  std::mt19937 gen(7);
  std::uniform_real_distribution<double> x(-2000, 60000), y(-100, 820);
  std::vector<Placement> placements;
  // small stands twice in the five, so 3000 placements give 600 owners, 1200 small, 600 big and
  // 600 ignored, the last having no contact handler.
  const KindId kinds[] = {owner, small, small, big, ignored};
  for (int i = 0; i < 3000; ++i) placements.push_back({kinds[i % 5], x(gen), y(gen)});
  // One target immensely far from the rest must not spoil the search among the others.
  placements.push_back({small, 1e300, 0});
  World w = rig.start(rig.room("R", placements));
  w.step(no_input());

  // Nothing in this room moves, so the boxes measured after the step are those the contacts were
  // tested with.
  std::vector<std::string> expected;
  const auto& all = w.instances();
  for (const Instance& a : all) {
    if (a.kind != owner) continue;
    for (const Instance& b : all)
      if ((b.kind == small || b.kind == big) && w.box_of(a).overlaps(w.box_of(b)))
        expected.push_back(std::to_string(a.id) + "-" + std::to_string(b.id));
  }
  // Keeps the comparison from passing on two empty or nearly empty lists.
  ASSERT_GT(expected.size(), 20u);
  EXPECT_EQ(log(), expected);
}

// The distance between the two far blocks, 2e308, is beyond the largest double and overflows to
// infinity, so the span of the room is no usable size for a grid. The block at 5 must still be
// found, and a shift of 20 clears its bottom edge at 10.
TEST(WorldContact, InstancesTooFarApartForOneGridAreStillFoundExactly) {
  Rig rig;
  const KindId probe = rig.kind("probe");
  const KindId block = rig.kind("block", {0, 0, 10, 10}, true);
  World w = rig.start(
      rig.room("R", {{probe, 0, 0}, {block, 5, 0}, {block, 1e308, 0}, {block, -1e308, 0}}));
  w.step(no_input());
  const InstanceId p = w.instances()[0].id;
  EXPECT_FALSE(w.place_free(p, 0, 0));
  EXPECT_TRUE(w.place_free(p, 0, 20));
}

// Every change is made between steps and queried straight away, so an answer taken from the
// positions or kinds of the last step would fail.
TEST(WorldContact, PlaceTestsSeeInstancesMovedOrTurnedSinceTheIndexWasBuilt) {
  Rig rig;
  const KindId probe = rig.kind("probe");
  const KindId block = rig.kind("block", {0, 0, 10, 10}, true);
  const KindId ghost = rig.kind("ghost", {0, 0, 10, 10});
  World w = rig.start(rig.room("R", {{probe, 0, 0}, {block, 500, 0}, {ghost, 0, 40}}));
  w.step(no_input());
  const InstanceId p = w.instances()[0].id, b = w.instances()[1].id, g = w.instances()[2].id;
  EXPECT_TRUE(w.place_free(p, 0, 0));
  w.set_position(b, 5, 0);
  EXPECT_FALSE(w.place_free(p, 0, 0));
  // The ghost is not solid, until it turns into a block after the index was built.
  EXPECT_TRUE(w.place_free(p, 0, 40));
  w.turn_into(g, block);
  EXPECT_FALSE(w.place_free(p, 0, 40));
  // The new block covers y 20 to 30, and the probe shifted to 15 reaches into it. Destroying it
  // must free that place at once, without waiting for another step.
  const InstanceId c = w.create(block, 0, 20);
  EXPECT_FALSE(w.place_free(p, 0, 15));
  w.destroy(c);
  EXPECT_TRUE(w.place_free(p, 0, 15));
}

}  // namespace
}  // namespace ritmo::testing
