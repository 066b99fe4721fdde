// The order a frame draws its instances in: higher depth first, then creation order, which is the
// order of their slots. The slots to draw are marked in a bitmap and read back in slot order,
// then dealt out by depth, of which a frame holds a handful: no sort of the whole list.
#pragma once

#include <cstdint>
#include <vector>

namespace ritmo {

class DrawOrder {
 public:
  // Unmarks every slot, for a world of `slots` slots.
  void start(std::size_t slots) { bits_.assign(slots / 64 + 1, 0); }
  // Marking a slot again changes nothing.
  void mark(std::uint32_t slot) { bits_[slot >> 6] |= std::uint64_t{1} << (slot & 63); }
  // The marked slots in drawing order; `depth(slot)` tells a slot's depth.
  template <class Depth>
  const std::vector<std::uint32_t>& order(Depth&& depth);

 private:
  void deal_out_by_depth();

  std::vector<std::uint64_t> bits_;
  std::vector<std::uint32_t> slots_, ordered_;  // in slot order, and in drawing order
  std::vector<int> depths_;                     // of slots_
  std::vector<int> levels_;                     // the depths among them, highest first
};

template <class Depth>
const std::vector<std::uint32_t>& DrawOrder::order(Depth&& depth) {
  slots_.clear();
  depths_.clear();
  for (std::size_t w = 0; w < bits_.size(); ++w)
    for (std::uint64_t word = bits_[w]; word != 0; word &= word - 1) {
      const auto slot = static_cast<std::uint32_t>(w * 64 + __builtin_ctzll(word));
      slots_.push_back(slot);
      depths_.push_back(depth(slot));
    }
  deal_out_by_depth();
  return ordered_;
}

}  // namespace ritmo
