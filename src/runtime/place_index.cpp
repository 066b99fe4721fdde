#include "runtime/place_index.h"

#include <algorithm>
#include <atomic>

namespace ritmo {

void PlaceIndex::start_room(std::size_t expected) {
  for (RiderGrid& g : grids_) {
    g.clear();
    g.unindexed.reserve(expected);
  }
  scratch_.reserve(expected);
  index_.reserve(expected);
  index_.invalidate();
}

ContactIndex& PlaceIndex::unshared_grid(std::size_t g) {
  std::shared_ptr<ContactIndex>& grid = grids_[g].grid;
  if (grid && grid.use_count() == 1) {
    // A copy that let go of the grid in another thread read it before it did: the fence orders
    // those reads before the writes of the rebuild.
    std::atomic_thread_fence(std::memory_order_acquire);
  } else {
    grid = std::make_shared<ContactIndex>();
  }
  return *grid;
}

void PlaceIndex::rebuild_rider_grid(const Parts& world, std::size_t g) {
  RiderGrid& rg = grids_[g];
  ContactIndex& grid = unshared_grid(g);
  std::vector<ContactIndex::Entry>& entries = grid.start_rebuild();
  const KindSet& indexed = world.rules.indexed_kinds();
  for (Instance& in : world.instances) {
    if (!in.alive || !in.lag_.riding || in.lag_.group != g || !indexed.test(in.kind)) continue;
    world.riders.catch_up(in, world.rules);
    entries.push_back(entry_of(in, world.rules));
  }
  grid.rebuild();
  rg.moves = world.riders.moves();
  rg.epoch = world.riders.group(g).epoch;
  rg.unindexed.clear();
  rg.stale = 0;
}

void PlaceIndex::ensure(const Parts& world) {
  if (index_.valid()) return;
  begin_movers();
  for (std::uint32_t s : world.riders.movers())
    if (world.instances[s].alive) mover(world.instances[s], world.rules);
  finish_movers(world);
}

void PlaceIndex::finish_movers(const Parts& world) {
  // A group's grid is built again only when enough riders joined or left to make its side of a
  // query slower than a rebuild would be.
  for (std::size_t g = 0; g < kScrollGroups; ++g) {
    const ScrollGroup& group = world.riders.group(g);
    RiderGrid& rg = grids_[g];
    if (group.riders == 0) {
      if (rg.epoch != 0) rg.clear();
    } else if (rg.unindexed.size() > 64 + group.riders / 8 || rg.stale > 64 + group.riders / 4 ||
               rg.epoch != group.epoch) {
      rebuild_rider_grid(world, g);
    }
  }
  for (const RiderGrid& rg : grids_) {
    for (InstanceId id : rg.unindexed) {
      Instance* in = world.live(id);
      if (!in || !in->lag_.riding) continue;
      world.riders.catch_up(*in, world.rules);
      index_.add(entry_of(*in, world.rules));
    }
  }
  index_.rebuild();
}

void PlaceIndex::find_candidates(const Parts& world, const Box& box, const KindSet& kinds,
                                 std::vector<InstanceId>& out) {
  ensure(world);
  const auto first = static_cast<std::ptrdiff_t>(out.size());
  for (std::size_t g = 0; g < kScrollGroups; ++g) {
    const RiderGrid& rg = grids_[g];
    const ScrollGroup& group = world.riders.group(g);
    if (rg.epoch == 0 || rg.epoch != group.epoch) continue;
    // The grid holds the riders where they were when it was built; look there for the box moved
    // back by the group's way since, a pixel wider on each side so that rounding cannot lose an
    // answer (the callers test each candidate where it is now).
    const double k = static_cast<double>(world.riders.moves() - rg.moves);
    const Box back = box.moved(-group.dx * k, -group.dy * k);
    rg.grid->query({back.left - 1, back.top - 1, back.right + 1, back.bottom + 1}, kinds, out);
  }
  index_.query(box, kinds, out);
  std::sort(out.begin() + first, out.end());
  out.erase(std::unique(out.begin() + first, out.end()), out.end());
}

bool PlaceIndex::any_overlap(const Parts& world, const Box& box, const KindSet& kinds,
                             InstanceId except) {
  scratch_.clear();
  if ((kinds & world.rules.indexed_kinds()) == kinds) {
    find_candidates(world, box, kinds, scratch_);
  } else {
    for (const Instance& in : world.instances) scratch_.push_back(in.id);
  }
  for (InstanceId id : scratch_) {
    if (id == except) continue;
    Instance* other = world.live(id);
    if (!other) continue;
    world.riders.catch_up(*other, world.rules);
    if (kinds.test(other->kind) &&
        world.rules.box_at(other->kind, other->x(), other->y()).overlaps(box))
      return true;
  }
  return false;
}

}  // namespace ritmo
