// A uniform grid over the instances that contacts and solid tests can find, rebuilt once per
// frame after motion. Instances that move, appear or change kind after the rebuild are kept in a
// short side list, so that queries stay exact until the next rebuild.
#pragma once

#include <cstdint>
#include <vector>

#include "runtime/ids.h"

namespace ritmo {

class ContactIndex {
 public:
  struct Entry {
    Box box;
    InstanceId id;
    KindId kind;
  };

  // Fill start_rebuild() with the instances of indexed kinds and their boxes at this moment,
  // then call rebuild().
  std::vector<Entry>& start_rebuild() {
    entries_.clear();
    changed_.clear();
    present_.reset();
    return entries_;
  }
  void rebuild();
  // Another entry between start_rebuild() and rebuild().
  void add(const Entry& e) { entries_.push_back(e); }
  // Makes room for `n` instances and as many changes, so that rebuilds and changes up to that
  // many do not allocate.
  void reserve(std::size_t n);
  // Holds nothing, keeping its room.
  void clear();
  void invalidate() { valid_ = false; }
  bool valid() const { return valid_; }
  // The instance's box or kind changed since the rebuild.
  void note_changed(const Entry& now);

  // Appends to `out` the ids of every instance of a kind in `kinds` whose box may overlap `box`:
  // a superset of the true answer, which the caller checks against current positions. The ids
  // come out sorted and without repeats.
  void query(const Box& box, const KindSet& kinds, std::vector<InstanceId>& out) const;

 private:
  bool valid_ = false;
  // Every kind an entry or a change holds: a query for none of them has no answer. An instance
  // that changed kind since the rebuild was noted with its new kind, so this is exact.
  KindSet present_;
  double origin_x_ = 0, origin_y_ = 0, cell_ = 64;
  int cols_ = 0, rows_ = 0;
  std::vector<std::uint32_t> cell_start_;  // cols_*rows_ + 1 offsets into cell_items_
  std::vector<std::uint32_t> cell_items_;  // indexes into entries_
  std::vector<Entry> entries_;
  std::vector<Entry> changed_;  // moved, created or turned since the rebuild, and unbounded boxes
  struct CellRange {
    int c0, r0, c1, r1;
  };
  // Per entry and per cell, kept between rebuilds to spare allocations.
  std::vector<CellRange> ranges_;
  std::vector<std::uint32_t> fill_;
  // Cell range of a box, clamped to the grid.
  CellRange cells_of(const Box& b) const;
};

}  // namespace ritmo
