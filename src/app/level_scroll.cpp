/*
 * Replays only the horizontal scroll of a level, frame by frame, from the start column and the
 * speed triggers that LevelScroll::of collects. Both queries go through run and differ in the
 * condition that stops it.
 */
#include "app/level_scroll.h"

#include "game/game_rules.h"
#include "kinds/art.h"
#include "kinds/groups.h"
#include "playfield/speed_triggers.h"
#include "triggers/portals.h"

namespace ritmo {
namespace {

// Thirty minutes in frames. It bounds run for an object that never gets to the column.
constexpr std::uint64_t kLongestLevel = std::uint64_t{30} * 60 * kFramesPerSecond;

}  // namespace

Extent extent_of(const Placement& p) {
  const ImageArt image = kind_art(static_cast<Kind>(p.kind)).image;
  return {p.x, p.y, p.x + image.width, p.y + image.height};
}

// None when the room has no start marker. With several, the first in the order of placements gives
// the column.
std::optional<LevelScroll> LevelScroll::of(const RoomLayout& room) {
  std::optional<Extent> column;
  std::vector<std::pair<Extent, double>> triggers;
  for (const Placement& p : room.placements) {
    for (const StartMarker& m : kStartMarkers)
      if (id(m.marker) == p.kind && !column) column = extent_of(p);
    const Extent e = extent_of(p);
    for (const SpeedTrigger& t : kSpeedTriggers)
      if (id(t.kind) == p.kind && e.top <= 0 && e.bottom >= room.height)
        triggers.push_back({e, t.direction == kLeftward ? t.speed : -t.speed});
  }
  if (!column) return std::nullopt;
  return LevelScroll(*column, std::move(triggers));
}

// Steps the scroll until `stop(frame, scroll)` holds or the frame limit passes; the frame it
// stopped at in *frame.
template <class Stop>
double LevelScroll::run(Stop stop, std::uint64_t* frame) const {
  double scroll = 0, velocity = kBaseScrollSpeed;
  // The stop is tested before the scroll moves, so frame 0 sees a scroll of 0. A trigger touched
  // after the move changes the velocity for the next step, and if several overlap the column the
  // last in the list wins.
  for (*frame = 0; *frame <= kLongestLevel; ++*frame) {
    if (stop(*frame, scroll)) return scroll;
    scroll += velocity;
    for (const auto& [e, v] : triggers_)
      if (e.left - scroll < column_.right && e.right - scroll > column_.left) velocity = v;
  }
  return scroll;
}

std::optional<std::uint64_t> LevelScroll::frame_at_avatar(double left) const {
  std::uint64_t frame = 0;
  run([&](std::uint64_t, double scroll) { return left - scroll < column_.right; }, &frame);
  // When nothing stopped it, run leaves the frame one past the limit.
  if (frame > kLongestLevel) return std::nullopt;
  return frame;
}

double LevelScroll::scroll_after(std::uint64_t frame) const {
  std::uint64_t at = 0;
  return run([frame](std::uint64_t f, double) { return f == frame; }, &at);
}

}  // namespace ritmo
