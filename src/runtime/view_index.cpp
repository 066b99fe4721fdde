#include "runtime/view_index.h"

#include <cmath>

namespace ritmo {

void ViewIndex::rescan(const Parts& world) {
  rescan_ = false;
  for (const Instance& in : world.instances)
    if (in.alive && in.lag_.riding) groups_[in.lag_.group].joined.push_back(in.id);
}

namespace {

constexpr auto by_left = [](const ViewIndex::Entry& a, const ViewIndex::Entry& b) {
  return a.reach.left < b.reach.left;
};

// A reach of NaN draws nothing and has no place in the order.
bool nowhere(const ViewIndex::Entry& e) {
  return std::isnan(e.reach.left) || std::isnan(e.reach.right);
}

}  // namespace

// The latest entries go into the order. Entries of riders gone, or older ones of riders that
// left and joined again (and may look otherwise now), are only weeded out once they are as many
// as the riders, so that sorting stays a merge of the latest into the rest.
void ViewIndex::sort_entries(const Parts& world, std::size_t g) {
  Group& group = groups_[g];
  std::vector<Entry>& entries = group.entries;
  const auto sorted = entries.begin() + static_cast<std::ptrdiff_t>(group.sorted);
  entries.erase(std::remove_if(sorted, entries.end(), nowhere), entries.end());
  if (entries.size() > 2 * world.riders.group(g).riders + 64) {
    weed_out(world, g);
  } else {
    const auto first_new = entries.begin() + static_cast<std::ptrdiff_t>(group.sorted);
    std::sort(first_new, entries.end(), by_left);
    std::inplace_merge(entries.begin(), first_new, entries.end(), by_left);
  }
  group.sorted = entries.size();
  group.widest = 0;
  for (const Entry& e : entries)
    group.widest = std::max(group.widest, e.reach.right - e.reach.left);
}

void ViewIndex::weed_out(const Parts& world, std::size_t g) {
  std::vector<Entry>& entries = groups_[g].entries;
  // Entries were appended as riders joined, so of one rider's the last is the latest.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const Entry& a, const Entry& b) { return a.id < b.id; });
  std::size_t kept = 0;
  for (std::size_t e = 0; e < entries.size(); ++e) {
    const bool latest = e + 1 == entries.size() || entries[e + 1].id != entries[e].id;
    if (latest && rider(world, entries[e].id, g)) entries[kept++] = entries[e];
  }
  entries.resize(kept);
  std::sort(entries.begin(), entries.end(), by_left);
}

}  // namespace ritmo
