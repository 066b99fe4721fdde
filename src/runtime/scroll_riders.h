// Who rides with the scroll groups and who moves on its own. A rider's place and animation frame
// are kept as of the motion and animation counts when it was last brought up to date, and worked
// out from those counts when read (scroll_group.h tells why the sums are exact). The movers are
// the live instances outside every group: the only ones a pass of the frame visits. A value that
// names instances by their slots: copy it with them to keep a snapshot.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "runtime/instance.h"
#include "runtime/ruleset.h"
#include "runtime/scroll_group.h"

namespace ritmo {

class ScrollRiders {
 public:
  // Forgets the groups and the movers of the last room, making room for `expected` movers. The
  // counts go on: they are the clock the riders' lags are read against.
  void start_room(std::size_t expected);

  // Whether instances may join groups at all; those riding already stay until they leave.
  void allow_groups(bool on) { groups_allowed_ = on; }

  // Each frame's motion and animation count one step.
  void count_move() { ++moves_; }
  void count_tick() { ++ticks_; }
  std::uint64_t moves() const { return moves_; }

  const ScrollGroup& group(std::size_t g) const { return groups_[g]; }
  // Past this age the group's sums could leave the whole numbers a double holds exactly.
  bool too_old(std::size_t g) const {
    const ScrollGroup& group = groups_[g];
    return group.riders != 0 &&
           moves_ - group.formed_at > (group.replayed ? kMaxReplayedAge : kMaxGroupAge);
  }
  // The group the instance can ride with, kScrollGroups when none. Whether its kind has anything
  // to do each frame, which keeps it out of every group, is for the caller to know.
  std::size_t group_for(const Instance& in, const Ruleset& rules) const;
  void join(Instance& in, std::size_t group);
  // The rider, up to date, moves on its own again from the world's slot `slot`.
  void leave(Instance& in, std::uint32_t slot, const Ruleset& rules);

  // Brings a rider's place and animation frame up to date; others are left as they are.
  void catch_up(Instance& in, const Ruleset& rules) const {
    if (!in.lag_.riding) return;
    if (const std::uint64_t k = moves_ - in.lag_.moves; k > 0) {
      const ScrollGroup& group = groups_[in.lag_.group];
      in.x_ = ridden(in.x_, group.dx, k, in.xprev_);
      in.y_ = ridden(in.y_, group.dy, k, in.yprev_);
      in.lag_.moves = moves_;
    }
    if (const std::uint64_t t = ticks_ - in.lag_.ticks; t > 0) {
      if (in.look.image != kNoImage) {
        const int frames = rules.image(in.look.image).frames;
        in.look.index = frames <= 1 ? 0 : advanced_index(in.look.index, in.look.speed, frames, t);
      }
      in.lag_.ticks = ticks_;
    }
  }
  void catch_up_all(std::vector<Instance>& instances, const Ruleset& rules) const;
  Instance caught_up(const Instance& in, const Ruleset& rules) const;  // without writing
  // Whether `a` of these riders and `b` of `others` read the same once brought up to date,
  // without writing either. Two instances stored alike that would be brought up to date alike
  // are the same without working out where they are now.
  bool same_read(const Instance& a, const ScrollRiders& others, const Instance& b,
                 const Ruleset& rules) const {
    if (!a.lag_.riding && !b.lag_.riding) return stored_alike(a, b);
    if (stored_alike(a, b) && lags_alike(a, others, b)) return true;
    return caught_up(a, rules) == others.caught_up(b, rules);
  }

  // Whether `count` instances from `a` and from `b` are stored byte for byte alike, padding
  // included: enough for them to be equal (the same bytes are the same instance even where a
  // value compares unequal to itself), though instances that differ only in padding or in the
  // sign of a zero are equal too.
  static bool same_bytes(const Instance* a, const Instance* b, std::size_t count) {
    return std::memcmp(reinterpret_cast<const unsigned char*>(a),
                       reinterpret_cast<const unsigned char*>(b), count * sizeof(Instance)) == 0;
  }
  // Whether instances stored alike byte for byte read alike here and in `others`, riders
  // included: the counts are the same and each group moves alike in both.
  bool stored_alike_reads_alike(const ScrollRiders& others) const {
    if (moves_ != others.moves_ || ticks_ != others.ticks_) return false;
    for (std::size_t g = 0; g < kScrollGroups; ++g)
      if (groups_[g].dx != others.groups_[g].dx || groups_[g].dy != others.groups_[g].dy)
        return false;
    return true;
  }

  // The movers' slots, in no particular order.
  const std::vector<std::uint32_t>& movers() const { return movers_; }
  void add_mover(std::uint32_t slot) {
    movers_sorted_ = movers_sorted_ && (movers_.empty() || slot > movers_.back());
    movers_.push_back(slot);
  }
  // A walk over the movers' slots in slot order, each once, that also reaches the movers added
  // during the walk at slots it has not passed yet.
  struct Walk {
    std::size_t next = 0;
    std::uint32_t last = 0;
  };
  Walk start_walk() {
    sort_movers();
    return {};
  }
  // The walk's next mover into `slot`; false when the walk is over.
  bool walk_on(Walk& walk, std::uint32_t& slot) {
    if (walk.next == movers_.size()) return false;
    // A mover added since the last step leaves the list out of order and longer than the walk
    // has gone, so the test above cannot end the walk before it.
    if (!movers_sorted_) {
      sort_movers();
      walk.next = static_cast<std::size_t>(
          std::upper_bound(movers_.begin(), movers_.end(), walk.last) - movers_.begin());
      if (walk.next == movers_.size()) return false;
    }
    slot = walk.last = movers_[walk.next++];
    return true;
  }
  // Keeps, in slot order, the movers for which `stays(slot)` is true.
  template <class F>
  void sift_movers(F&& stays);
  // Gives every mover the number `renumber(slot)`, which must keep their order.
  template <class F>
  void renumber_movers(F&& renumber) {
    for (std::uint32_t& s : movers_) s = renumber(s);
  }

 private:
  void sort_movers() {
    if (!movers_sorted_) sort_unsorted_movers();
  }
  void sort_unsorted_movers();
  // Byte for byte first, which settles the scenery that neither world has touched at the cost
  // of a block compare; values (with +0 equal to -0) when the bytes differ.
  static bool stored_alike(const Instance& a, const Instance& b) {
    return same_bytes(&a, &b, 1) || a == b;
  }
  // Both ride, behind by the same counts, with groups that move alike.
  bool lags_alike(const Instance& a, const ScrollRiders& others, const Instance& b) const {
    if (!a.lag_.riding || !b.lag_.riding) return false;
    const ScrollGroup& ga = groups_[a.lag_.group];
    const ScrollGroup& gb = others.groups_[b.lag_.group];
    return moves_ - a.lag_.moves == others.moves_ - b.lag_.moves &&
           ticks_ - a.lag_.ticks == others.ticks_ - b.lag_.ticks && ga.dx == gb.dx &&
           ga.dy == gb.dy;
  }

  std::array<ScrollGroup, kScrollGroups> groups_;
  std::uint64_t epochs_ = 0;
  std::uint64_t moves_ = 0, ticks_ = 0;  // motion and animation steps since the world began
  std::vector<std::uint32_t> movers_;    // slots
  std::vector<std::uint32_t> merged_;    // room for sorting movers_, swapped with it
  bool movers_sorted_ = true;
  bool groups_allowed_ = true;
};

template <class F>
void ScrollRiders::sift_movers(F&& stays) {
  sort_movers();
  std::size_t kept = 0;
  for (std::uint32_t s : movers_)
    if (stays(s)) movers_[kept++] = s;
  movers_.resize(kept);
}

}  // namespace ritmo
