#include "runtime/draw_order.h"

#include <algorithm>
#include <functional>

namespace ritmo {

// A pass over the slots for each depth: with a handful of depths, cheaper than sorting.
void DrawOrder::deal_out_by_depth() {
  levels_.clear();
  for (int d : depths_)
    if (std::find(levels_.begin(), levels_.end(), d) == levels_.end()) levels_.push_back(d);
  std::sort(levels_.begin(), levels_.end(), std::greater<>());
  ordered_.clear();
  for (int level : levels_)
    for (std::size_t i = 0; i < slots_.size(); ++i)
      if (depths_[i] == level) ordered_.push_back(slots_[i]);
}

}  // namespace ritmo
