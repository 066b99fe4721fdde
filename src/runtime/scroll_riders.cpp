#include "runtime/scroll_riders.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace ritmo {
namespace {

bool within(double v, double limit) {
  return std::abs(v) <= limit;  // and not NaN
}

// Where moving by the step keeps the place exact, or else close enough to the group's product.
bool rides_along(double place, double step) {
  if (step == 0 && std::signbit(step)) return false;  // would join a group of +0
  if (exact_along(place, step)) return true;
  return within(place, kMaxReplayedPlace) && within(step, kMaxReplayedStep);
}

}  // namespace

void ScrollRiders::start_room(std::size_t expected) {
  groups_ = {};
  movers_.clear();
  movers_sorted_ = true;
  movers_.reserve(expected);
  merged_.reserve(expected);
}

std::size_t ScrollRiders::group_for(const Instance& in, const Ruleset& rules) const {
  if (!groups_allowed_ || in.timer > 0 || in.gravity != 0) return kScrollGroups;
  if (!rides_along(in.x_, in.hspeed) || !rides_along(in.y_, in.vspeed)) return kScrollGroups;
  if (in.look.image != kNoImage) {
    const int frames = rules.image(in.look.image).frames;
    if (frames > 1 && !rides_animating(in.look.index, in.look.speed, frames)) return kScrollGroups;
  }
  std::size_t unused = kScrollGroups;
  for (std::size_t g = 0; g < kScrollGroups; ++g) {
    if (groups_[g].riders == 0) {
      if (unused == kScrollGroups) unused = g;
    } else if (groups_[g].dx == in.hspeed && groups_[g].dy == in.vspeed) {
      return g;
    }
  }
  return unused;
}

void ScrollRiders::join(Instance& in, std::size_t g) {
  ScrollGroup& group = groups_[g];
  if (group.riders == 0) group = {in.hspeed, in.vspeed, 0, moves_, ++epochs_, false};
  group.replayed =
      group.replayed || !exact_along(in.x_, in.hspeed) || !exact_along(in.y_, in.vspeed);
  ++group.riders;
  in.lag_ = {true, static_cast<std::uint8_t>(g), moves_, ticks_};
}

void ScrollRiders::leave(Instance& in, std::uint32_t slot, const Ruleset& rules) {
  catch_up(in, rules);
  in.lag_.riding = false;
  add_mover(slot);
  --groups_[in.lag_.group].riders;
}

void ScrollRiders::sort_unsorted_movers() {
  // Movers are added at the end of a sorted list, a few at a time: those are sorted and merged in.
  // The merge goes through a list kept for it: std::inplace_merge would allocate a buffer.
  const auto added = std::is_sorted_until(movers_.begin(), movers_.end());
  std::sort(added, movers_.end());
  merged_.clear();
  std::merge(movers_.begin(), added, added, movers_.end(), std::back_inserter(merged_));
  movers_.swap(merged_);
  movers_sorted_ = true;
}

void ScrollRiders::catch_up_all(std::vector<Instance>& instances, const Ruleset& rules) const {
  if (std::all_of(groups_.begin(), groups_.end(),
                  [](const ScrollGroup& g) { return g.riders == 0; }))
    return;
  for (Instance& in : instances) catch_up(in, rules);
}

Instance ScrollRiders::caught_up(const Instance& in, const Ruleset& rules) const {
  Instance copy = in;
  catch_up(copy, rules);
  return copy;
}

}  // namespace ritmo
