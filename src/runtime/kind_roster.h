// The ids of a room's instances kind by kind, each kind's in id order, so that a reader that wants
// a few kinds (the simulator's report, the solver's watches) finds them without looking at the
// rest. Bookkeeping beside the instances, not state: it holds whoever has a slot, destroyed in
// this frame or not, and the reader checks that an instance is alive.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

#include "runtime/ids.h"

namespace ritmo {

class KindRoster {
 public:
  // Forgets the last room's instances, keeping the room their lists took, and makes room in
  // every list of the ruleset's `kinds` for the ids a level turns into a kind as it goes.
  void start_room(std::size_t kinds) {
    if (ids_.size() < kinds) ids_.resize(kinds);
    for (std::vector<InstanceId>& ids : ids_) {
      ids.clear();
      ids.reserve(kRoomPerKind);
    }
  }
  // Ids only grow within a room, so a new one goes last.
  void add(InstanceId id, KindId kind) { list(kind).push_back(id); }
  void turned(InstanceId id, KindId from, KindId to);
  // Drops the ids of `kind` that `gone(id)` says have lost their slot.
  template <class F>
  void drop(KindId kind, F&& gone) {
    std::erase_if(list(kind), gone);
  }

  // Calls `f(id)` for every id of `kinds`, in id order, and returns true; or returns false and
  // calls nothing when so many kinds hold ids that merging their lists costs more than one pass
  // over every instance would.
  template <class F>
  bool for_each(const KindSet& kinds, F&& f) const;

 private:
  // A merge picks the least of its lists' heads for every id: past this many lists a pass over
  // the instances is cheaper.
  static constexpr std::size_t kMostMerged = 8;
  // More than the shipped levels ever turn into one kind that they did not place.
  static constexpr std::size_t kRoomPerKind = 64;

  std::vector<InstanceId>& list(KindId kind) {
    if (kind >= ids_.size()) ids_.resize(kind + std::size_t{1});
    return ids_[kind];
  }

  std::vector<std::vector<InstanceId>> ids_;  // by kind
};

template <class F>
bool KindRoster::for_each(const KindSet& kinds, F&& f) const {
  struct Cursor {
    const InstanceId* next;
    const InstanceId* end;
  };
  std::array<Cursor, kMostMerged> heads;
  std::size_t n = 0;
  for (std::size_t k = 0; k < ids_.size(); ++k) {
    if (!kinds.test(k) || ids_[k].empty()) continue;
    if (n == kMostMerged) return false;
    heads[n++] = {ids_[k].data(), ids_[k].data() + ids_[k].size()};
  }
  while (n > 0) {
    std::size_t least = 0;
    for (std::size_t i = 1; i < n; ++i)
      if (*heads[i].next < *heads[least].next) least = i;
    f(*heads[least].next);
    if (++heads[least].next == heads[least].end) heads[least] = heads[--n];
  }
  return true;
}

}  // namespace ritmo
