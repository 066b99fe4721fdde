// Comparing worlds apart from the kinds that nothing reads: what those instances hold may differ,
// where they stand in the world may not, and neither may anything else.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine_rig.h"

namespace ritmo::testing {
namespace {

TEST(WorldCompare, ApartFromUnreadKindsOnlyTheirInstancesContentsMayDiffer) {
  struct Case {
    std::string change;
    std::function<void(World&, KindId other_unread, KindId read)> apply;
    bool same_apart;
  };
  // Instance 1 is of a read kind, instance 2 of an unread one.
  const std::vector<Case> cases = {
      {"nothing", [](World&, KindId, KindId) {}, true},
      {"the unread one moved", [](World& w, KindId, KindId) { w.set_position(2, 90, -40); }, true},
      {"the unread one sped up", [](World& w, KindId, KindId) { w.at(2).set_velocity(-20, 3); },
       true},
      {"the unread one turned into another unread kind",
       [](World& w, KindId other, KindId) { w.turn_into(2, other); }, true},
      {"the unread one turned into a read kind",
       [](World& w, KindId, KindId read) { w.turn_into(2, read); }, false},
      {"the read one moved", [](World& w, KindId, KindId) { w.set_position(1, 1, 0); }, false},
      {"one more unread instance", [](World& w, KindId other, KindId) { w.create(other, 0, 0); },
       false},
      {"the unread one destroyed", [](World& w, KindId, KindId) { w.destroy(2); }, false},
      {"the global counter", [](World& w, KindId, KindId) { w.reloj = 1; }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    Rig rig;
    const KindId read = rig.kind("rock"), trail = rig.kind("trail"), spark = rig.kind("spark");
    KindSet unread;
    unread.set(trail).set(spark);
    World a = rig.start(rig.room("A", {{read, 0, 0}, {trail, 40, 0}}));
    a.step(no_input());
    World b = a;
    c.apply(b, spark, read);
    a.step(no_input());
    b.step(no_input());
    EXPECT_EQ(b.same_state_apart_from(a, unread), c.same_apart);
    EXPECT_EQ(a.same_state_apart_from(b, unread), c.same_apart);
    EXPECT_EQ(a.same_state(b), c.change == "nothing");
    EXPECT_EQ(a.same_state_apart_from(b, KindSet{}), a.same_state(b));
  }
}

// Scenery that neither world touched is settled in blocks: one changed instance among many still
// tells the worlds apart, wherever it stands, and a rider brought up to date in one world alone
// does not.
TEST(WorldCompare, OneChangeAmongMuchSceneryTellsWorldsApart) {
  Rig rig;
  const KindId rock = rig.kind("rock");
  std::vector<Placement> placements;
  for (int i = 0; i < 300; ++i) placements.push_back({rock, 40.0 * i, 0});
  World a = rig.start(rig.room("A", placements));
  for (int f = 0; f < 3; ++f) a.step(no_input());
  for (InstanceId changed : {1u, 70u, 150u, 300u}) {
    SCOPED_TRACE(changed);
    World b = a;
    EXPECT_TRUE(a.same_state(b));
    (void)std::as_const(b).at(301 - changed);  // read in b alone, and so brought up to date
    EXPECT_TRUE(a.same_state(b));
    b.set_position(changed, 40.0 * (changed - 1), 1);
    EXPECT_FALSE(a.same_state(b));
    EXPECT_FALSE(b.same_state(a));
  }
}

}  // namespace
}  // namespace ritmo::testing
