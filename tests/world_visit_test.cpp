// Reading a few kinds: visit() finds each kind's live instances in id order without a pass over
// the rest, and must agree with that pass through creations, turns and destructions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine_rig.h"

namespace ritmo::testing {
namespace {

constexpr int kPlainKinds = 12;

// Each frame the churner makes an instance, turns one and destroys another, all chosen by the
// frame's number, so that every kind's list sees appends, inserts in the middle and removals.
void churn(World& w, InstanceId self) {
  const auto f = static_cast<InstanceId>(w.frame());
  const KindId first = w.at(self).kind + 1;
  w.create(static_cast<KindId>(first + f * 5 % kPlainKinds), 0, 0);
  const InstanceId last = static_cast<InstanceId>(w.live_count() + f);
  if (const InstanceId turned = 2 + f * 7 % last; w.exists(turned))
    w.turn_into(turned, static_cast<KindId>(first + f % kPlainKinds));
  if (const InstanceId doomed = 2 + f * 3 % last; w.exists(doomed)) w.destroy(doomed);
}

std::vector<InstanceId> visited(const World& w, const KindSet& kinds) {
  std::vector<InstanceId> ids;
  w.visit(kinds, [&](const Instance& in) { ids.push_back(in.id); });
  return ids;
}

std::vector<InstanceId> scanned(const World& w, const KindSet& kinds) {
  std::vector<InstanceId> ids;
  for (const Instance& in : w.instances())
    if (in.alive && kinds.test(in.kind)) ids.push_back(in.id);
  return ids;
}

TEST(WorldVisit, ReadsTheSameInstancesAsAPassOverAllOfThem) {
  Rig rig;
  const KindId churner = rig.kind("churner");
  rig.rules.kind(churner).on_step = churn;
  std::vector<KindId> plain;
  for (int k = 0; k < kPlainKinds; ++k) plain.push_back(rig.kind("plain" + std::to_string(k)));
  std::vector<Placement> placements = {{churner, 0, 0}};
  for (int i = 0; i < 30; ++i) placements.push_back({plain[i * 7 % kPlainKinds], 0, 0});
  World w = rig.start(rig.room("R", placements));

  const auto set_of = [](std::vector<KindId> kinds) {
    KindSet s;
    for (KindId k : kinds) s.set(k);
    return s;
  };
  KindSet all_plain;
  for (KindId k : plain) all_plain.set(k);
  const struct {
    const char* what;
    KindSet kinds;
  } cases[] = {
      {"none", {}},
      {"one kind", set_of({plain[3]})},
      {"two kinds", set_of({plain[0], plain[11]})},
      {"a kind that holds nothing", set_of({static_cast<KindId>(plain.back() + 1)})},
      {"as many kinds as a merge takes",
       set_of({plain[0], plain[1], plain[2], plain[3], plain[4], plain[5], plain[6], plain[7]})},
      {"more kinds than a merge takes", all_plain},
      {"every kind", KindSet{}.set()},
  };
  for (int frame = 1; frame <= 40; ++frame) {
    w.step(no_input());
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.what) + " after frame " + std::to_string(frame));
      EXPECT_EQ(visited(w, c.kinds), scanned(w, c.kinds));
    }
  }
}

// Visiting during a frame finds the instances destroyed in it no more, and those made in it.
TEST(WorldVisit, SeesTheFramesChangesAtOnce) {
  Rig rig;
  const KindId a = rig.kind("a");
  const KindId b = rig.kind("b");
  KindDef& def = rig.rules.kind(a);
  def.on_step = [](World& w, InstanceId self) {
    if (self != 1) return;
    w.destroy(2);
    w.turn_into(3, w.at(1).kind + 1);
    w.create(w.at(1).kind, 0, 0);
    KindSet both;
    both.set(w.at(1).kind).set(w.at(1).kind + 1);
    std::string seen;
    w.visit(both, [&](const Instance& in) { seen += std::to_string(in.id) + " "; });
    log().push_back(seen);
  };
  World w = rig.start(rig.room("R", {{a, 0, 0}, {a, 0, 0}, {a, 0, 0}, {b, 0, 0}}));
  w.step(no_input());
  EXPECT_EQ(log(), (std::vector<std::string>{"1 3 4 5 "}));
}

}  // namespace
}  // namespace ritmo::testing
