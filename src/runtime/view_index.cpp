#include "runtime/view_index.h"

namespace ritmo {

void ViewIndex::rescan(const Parts& world) {
  rescan_ = false;
  for (const Instance& in : world.instances)
    if (in.alive && in.lag_.riding) groups_[in.lag_.group].joined.push_back(in.id);
}

// Keeps one entry for each rider still riding, its latest: a rider that left and joined again
// may look otherwise now.
void ViewIndex::rebuild_grid(const Parts& world, std::size_t g) {
  Group& group = groups_[g];
  std::vector<ContactIndex::Entry>& entries = group.entries;
  std::stable_sort(
      entries.begin(), entries.end(),
      [](const ContactIndex::Entry& a, const ContactIndex::Entry& b) { return a.id < b.id; });
  std::size_t kept = 0;
  for (std::size_t e = 0; e < entries.size(); ++e) {
    const bool latest = e + 1 == entries.size() || entries[e + 1].id != entries[e].id;
    if (latest && world.rider(entries[e].id, g)) entries[kept++] = entries[e];
  }
  entries.resize(kept);
  group.grid.start_rebuild() = entries;
  group.grid.rebuild();
  group.built = entries.size();
}

}  // namespace ritmo
