// Where the instances of indexed kinds are, for place tests and contacts: a contact index of the
// movers and of the riders that joined a group since its grid was built, rebuilt after each
// motion, and for each scroll group a grid of its riders in the group's own frame, which serves
// for as long as the group lasts. A value that holds ids, not pointers: copied with a world, it
// is an index of the copy, sharing the grids that do not change.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "runtime/contact_index.h"
#include "runtime/instance.h"
#include "runtime/ruleset.h"
#include "runtime/scroll_riders.h"
#include "runtime/world_parts.h"

namespace ritmo {

class PlaceIndex {
 public:
  using Parts = WorldParts;

  // Forgets the last room, making room for `expected` instances.
  void start_room(std::size_t expected);
  // The instance's box or kind changed since the index was built.
  void note_changed(const Instance& in, const Ruleset& rules) {
    if (index_.valid() && rules.indexed_kinds().test(in.kind))
      index_.note_changed(entry_of(in, rules));
  }
  void rider_joined(const Instance& in, std::size_t group, const Ruleset& rules) {
    if (rules.indexed_kinds().test(in.kind)) grids_[group].unindexed.push_back(in.id);
  }
  // The last rider leaving ends the group, but its grid stays until the next rebuild: the
  // instances it holds are still where it says, and the index of movers does not hold them yet.
  void rider_left(std::size_t group) { ++grids_[group].stale; }

  // Builds the index again if motion made it stale; queries do so themselves.
  void ensure(const Parts& world);
  // Or the caller builds it in a pass of its own over the movers, as motion leaves them: it
  // begins, tells every live mover, and finishes before anything asks for a place.
  void begin_movers() {
    index_.invalidate();
    index_.start_rebuild();
  }
  void mover(const Instance& in, const Ruleset& rules) {
    if (rules.indexed_kinds().test(in.kind)) index_.add(entry_of(in, rules));
  }
  void finish_movers(const Parts& world);
  // Ids of the instances of `kinds` whose boxes may overlap `box` (a superset), sorted.
  void find_candidates(const Parts& world, const Box& box, const KindSet& kinds,
                       std::vector<InstanceId>& out);
  // True when `box` overlaps an instance of `kinds` other than `except`.
  bool any_overlap(const Parts& world, const Box& box, const KindSet& kinds, InstanceId except);

 private:
  static ContactIndex::Entry entry_of(const Instance& in, const Ruleset& rules) {
    return {rules.box_at(in.kind, in.x(), in.y()), in.id, in.kind};
  }
  void rebuild_rider_grid(const Parts& world, std::size_t group);
  // The group's grid, to be built anew: its own storage when no copy shares it.
  ContactIndex& unshared_grid(std::size_t group);

  // Movers and the riders that joined since their group's grid was built.
  ContactIndex index_;
  // Each group's riders, in the group's own frame: valid for as long as the group lasts. Copies
  // of a world share it, so it changes only while one index alone holds it: rebuilt in its own
  // storage, a frame need not allocate.
  struct RiderGrid {
    std::shared_ptr<ContactIndex> grid;
    std::uint64_t moves = 0, epoch = 0;  // when it was built, and for which group
    std::vector<InstanceId> unindexed;   // riders that joined since
    std::size_t stale = 0;               // riders that left since
    void clear() {
      // Its storage kept for the next build unless a copy shares it; unread until then.
      if (grid.use_count() > 1) grid.reset();
      moves = epoch = 0;
      unindexed.clear();
      stale = 0;
    }
  };
  std::array<RiderGrid, kScrollGroups> grids_;
  std::vector<InstanceId> scratch_;
};

}  // namespace ritmo
