// Which riders of the scroll groups can show in the view, so that drawing a frame reads those
// alone rather than the whole level. A rider's look cannot change while it rides (a write takes
// it out of its group first), so where its pictures reach is worked out once, in its group's own
// frame, and serves for as long as it rides. A value that holds ids, not pointers: copied with
// a world, it is an index of the copy.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "runtime/instance.h"
#include "runtime/ruleset.h"
#include "runtime/scroll_riders.h"
#include "runtime/world_parts.h"

namespace ritmo {

class ViewIndex {
 public:
  using Parts = WorldParts;

  // Forgets the last room: its riders will join again.
  void start_room() {
    for (Group& g : groups_) g.clear();
  }
  // Forgets every rider, to look for them all when next asked: for a world that has not been
  // telling the index who joined.
  void start_over() {
    start_room();
    rescan_ = true;
  }
  void rider_joined(InstanceId id, std::size_t group) { groups_[group].joined.push_back(id); }

  // Appends to `out` the slots of riders whose pictures may reach into `view`: every one that
  // does, a rider that left its group and joined it again maybe twice. `reach(in)` tells where the
  // pictures of the rider `in`, up to date, reach now.
  template <class Reach>
  void find(const Parts& world, const Box& view, Reach&& reach, std::vector<std::uint32_t>& out);

  struct Entry {
    Box reach;  // in the group's frame: where it was when the group formed
    InstanceId id;
  };

 private:
  struct Group {
    std::uint64_t epoch = 0;  // of the group the entries are of
    // entries[0, sorted) by the left of their reach, the widest of them this wide; the others,
    // the latest, are tried one by one.
    std::vector<Entry> entries;
    std::size_t sorted = 0;
    double widest = 0;
    std::vector<InstanceId> joined;  // since they were last taken into the entries
    void clear() {
      epoch = 0;
      entries.clear();
      sorted = 0;
      widest = 0;
      joined.clear();
    }
  };
  // The instance of `id` while it rides with group `g`, else null.
  static Instance* rider(const Parts& world, InstanceId id, std::size_t g) {
    Instance* in = world.live(id);
    return in && in->lag_.riding && in->lag_.group == g ? in : nullptr;
  }
  // How far the group has gone since it formed.
  static Box into_group_frame(const Box& b, const ScrollGroup& group, double moved_by) {
    return b.moved(-group.dx * moved_by, -group.dy * moved_by);
  }
  void rescan(const Parts& world);
  void sort_entries(const Parts& world, std::size_t g);
  void weed_out(const Parts& world, std::size_t g);

  std::array<Group, kScrollGroups> groups_;
  bool rescan_ = false;
};

template <class Reach>
void ViewIndex::find(const Parts& world, const Box& view, Reach&& reach,
                     std::vector<std::uint32_t>& out) {
  if (rescan_) rescan(world);
  for (std::size_t g = 0; g < kScrollGroups; ++g) {
    Group& group = groups_[g];
    const ScrollGroup& now = world.riders.group(g);
    if (now.riders == 0) {
      if (group.epoch != 0) group.clear();
      group.joined.clear();
      continue;
    }
    // Every rider of a group that formed anew joined since: the entries were of riders gone.
    if (group.epoch != now.epoch) {
      group.entries.clear();
      group.sorted = 0;
      group.widest = 0;
      group.epoch = now.epoch;
    }
    const auto moved_by = static_cast<double>(world.riders.moves() - now.formed_at);
    for (InstanceId id : group.joined) {
      Instance* in = rider(world, id, g);
      if (!in) continue;
      world.riders.catch_up(*in, world.rules);
      group.entries.push_back({into_group_frame(reach(*in), now, moved_by), id});
    }
    group.joined.clear();
    if (group.entries.size() - group.sorted > 64 + group.sorted / 8) sort_entries(world, g);

    // A pixel wider on each side, so that rounding cannot lose an answer.
    const Box back = into_group_frame(view, now, moved_by);
    const Box wide{back.left - 1, back.top - 1, back.right + 1, back.bottom + 1};
    const auto take = [&](const Entry& e) {
      if (e.reach.overlaps(wide) && rider(world, e.id, g)) out.push_back(world.slot_of[e.id]);
    };
    const auto sorted_end = group.entries.begin() + static_cast<std::ptrdiff_t>(group.sorted);
    auto e =
        std::lower_bound(group.entries.begin(), sorted_end, wide.left - group.widest,
                         [](const Entry& entry, double left) { return entry.reach.left < left; });
    for (; e != sorted_end && e->reach.left < wide.right; ++e) take(*e);
    for (e = sorted_end; e != group.entries.end(); ++e) take(*e);
  }
}

}  // namespace ritmo
