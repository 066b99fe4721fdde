// Where a level's scroll stands in each frame, reckoned from the room alone as the level tool
// reckons it: for messages and warnings that place a frame in the level or a part of the level
// in time, without playing it.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "runtime/room_layout.h"

namespace ritmo {

// Where an object stands in the room as Tiled draws it: its position and its image's size.
struct Extent {
  double left, top, right, bottom;
};
Extent extent_of(const Placement& p);

class LevelScroll {
 public:
  // Everything that scrolls starts leftward at the base speed, and a speed trigger that overlaps
  // the avatar's column sets the speed for the frames after. Only a trigger that spans the view
  // fires whatever the avatar's height; one that does not may be missed, and is left out. The
  // avatar's column is where the room's first start marker stands.
  static std::optional<LevelScroll> of(const RoomLayout& room);

  const Extent& column() const { return column_; }
  // The frame in which an object whose left edge lies at `left` first reaches the column, or
  // none within half an hour.
  std::optional<std::uint64_t> frame_at_avatar(double left) const;
  // How far the level has moved after `frame` frames.
  double scroll_after(std::uint64_t frame) const;

 private:
  LevelScroll(Extent column, std::vector<std::pair<Extent, double>> triggers)
      : column_(column), triggers_(std::move(triggers)) {}
  template <class Stop>
  double run(Stop stop, std::uint64_t* frame) const;

  Extent column_;
  std::vector<std::pair<Extent, double>> triggers_;  // each trigger's extent, and its velocity
};

}  // namespace ritmo
