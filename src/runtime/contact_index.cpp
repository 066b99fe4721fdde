#include "runtime/contact_index.h"

#include <algorithm>
#include <cmath>

namespace ritmo {
namespace {

bool finite(const Box& b) {
  return std::isfinite(b.left) && std::isfinite(b.top) && std::isfinite(b.right) &&
         std::isfinite(b.bottom);
}

bool has_nan(const Box& b) {
  return std::isnan(b.left) || std::isnan(b.top) || std::isnan(b.right) || std::isnan(b.bottom);
}

int clamp_cell(double v, int count) {
  if (!(v > 0)) return 0;
  if (v >= count - 1) return count - 1;
  return static_cast<int>(v);
}

// Room for `n` elements, growing by at least half again as std::vector's appends do, so that a
// grid that grows from one rebuild to the next reallocates now and then rather than each time.
template <class T>
void make_room(std::vector<T>& v, std::size_t n) {
  if (n > v.capacity()) v.reserve(std::max(n, v.capacity() + v.capacity() / 2));
}

}  // namespace

// Truncation equals the floor here because clamp_cell sends every value at or below 0 to 0, and
// the reciprocal of a cell size of 64 times a power of two is exact.
ContactIndex::CellRange ContactIndex::cells_of(const Box& b) const {
  const double inv = 1.0 / cell_;
  return {clamp_cell((b.left - origin_x_) * inv, cols_),
          clamp_cell((b.top - origin_y_) * inv, rows_),
          clamp_cell((b.right - origin_x_) * inv, cols_),
          clamp_cell((b.bottom - origin_y_) * inv, rows_)};
}

void ContactIndex::rebuild() {
  valid_ = true;
  for (const Entry& e : entries_) present_.set(e.kind);
  // A box with NaN overlaps nothing and can never be an answer; an infinite one goes to the
  // side list, which every query scans.
  std::erase_if(entries_, [this](const Entry& e) {
    if (has_nan(e.box)) return true;
    if (finite(e.box)) return false;
    changed_.push_back(e);
    return true;
  });
  cols_ = rows_ = 0;
  cell_start_.assign(1, 0);
  cell_items_.clear();
  if (entries_.empty()) return;

  double x0 = entries_[0].box.left, y0 = entries_[0].box.top;
  double x1 = entries_[0].box.right, y1 = entries_[0].box.bottom;
  for (const Entry& e : entries_) {
    x0 = std::min(x0, e.box.left), y0 = std::min(y0, e.box.top);
    x1 = std::max(x1, e.box.right), y1 = std::max(y1, e.box.bottom);
  }
  // Instances so far apart that their spread overflows a double cannot share one grid; the side
  // list still answers every query exactly, only more slowly.
  if (!std::isfinite(x1 - x0) || !std::isfinite(y1 - y0)) {
    changed_.insert(changed_.end(), entries_.begin(), entries_.end());
    entries_.clear();
    return;
  }
  origin_x_ = x0, origin_y_ = y0;
  // Cells of 64 pixels, coarser when the instances spread so far that the grid would hold many
  // more cells than instances.
  const double max_cells = 4.0 * static_cast<double>(entries_.size()) + 64;
  cell_ = 64;
  while (std::ceil((x1 - x0) / cell_ + 1) * std::ceil((y1 - y0) / cell_ + 1) > max_cells)
    cell_ *= 2;
  cols_ = static_cast<int>(std::ceil((x1 - x0) / cell_ + 1));
  rows_ = static_cast<int>(std::ceil((y1 - y0) / cell_ + 1));

  const std::size_t cells = static_cast<std::size_t>(cols_) * static_cast<std::size_t>(rows_);
  make_room(cell_start_, cells + 1);
  cell_start_.assign(cells + 1, 0);
  ranges_.resize(entries_.size());
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    const CellRange g = ranges_[i] = cells_of(entries_[i].box);
    for (int r = g.r0; r <= g.r1; ++r)
      for (int c = g.c0; c <= g.c1; ++c) ++cell_start_[static_cast<std::size_t>(r) * cols_ + c + 1];
  }
  for (std::size_t i = 1; i <= cells; ++i) cell_start_[i] += cell_start_[i - 1];
  cell_items_.resize(cell_start_[cells]);
  make_room(fill_, cells);
  fill_.assign(cell_start_.begin(), cell_start_.end() - 1);
  for (std::uint32_t i = 0; i < entries_.size(); ++i) {
    const CellRange g = ranges_[i];
    for (int r = g.r0; r <= g.r1; ++r)
      for (int c = g.c0; c <= g.c1; ++c)
        cell_items_[fill_[static_cast<std::size_t>(r) * cols_ + c]++] = i;
  }
}

void ContactIndex::reserve(std::size_t n) {
  entries_.reserve(n);
  changed_.reserve(n);
  ranges_.reserve(n);
  // The grid never has more than 4 n + 64 cells (see rebuild); most boxes span a few.
  cell_start_.reserve(4 * n + 65);
  fill_.reserve(4 * n + 65);
  cell_items_.reserve(4 * n);
}

void ContactIndex::clear() {
  start_rebuild();
  rebuild();
}

void ContactIndex::note_changed(const Entry& now) {
  if (!valid_) return;
  changed_.push_back(now);
  present_.set(now.kind);
}

void ContactIndex::query(const Box& box, const KindSet& kinds, std::vector<InstanceId>& out) const {
  if ((present_ & kinds).none()) return;
  const std::size_t first = out.size();
  if (cols_ > 0 && !has_nan(box)) {
    const CellRange g = cells_of(box);
    for (int r = g.r0; r <= g.r1; ++r) {
      for (int c = g.c0; c <= g.c1; ++c) {
        const std::size_t cell = static_cast<std::size_t>(r) * cols_ + c;
        for (std::uint32_t k = cell_start_[cell]; k < cell_start_[cell + 1]; ++k) {
          const Entry& e = entries_[cell_items_[k]];
          if (kinds.test(e.kind) && e.box.overlaps(box)) out.push_back(e.id);
        }
      }
    }
  }
  // Entries in the side list may be stale: their instance moved or turned again since. The
  // caller's exact test decides, so the side list answers by id alone.
  for (const Entry& e : changed_) out.push_back(e.id);
  std::sort(out.begin() + static_cast<std::ptrdiff_t>(first), out.end());
  out.erase(std::unique(out.begin() + static_cast<std::ptrdiff_t>(first), out.end()), out.end());
}

}  // namespace ritmo
