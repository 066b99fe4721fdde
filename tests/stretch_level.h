// A level of floor with the avatar at rest on it, for the tests of the play session: the level
// end reached in a chosen run frame and, if asked, a spike that kills the resting avatar in
// another.
#pragma once

#include "game/game_rules.h"
#include "level_rig.h"
#include "session/play_session.h"

namespace ritmo::testing {

inline constexpr double kFloorTop = 400;
inline constexpr double kOnFloor = kFloorTop - kFormSize;
inline constexpr double kScroll = 15;  // pixels a frame at the base speed

// Where to place a spike that kills the resting avatar in run frame `f`, and a level end that
// it touches in run frame `f`.
inline double spike_at(int f) {
  return kX + 60 + kScroll * (f - 3);
}
inline double level_end_at(int f) {
  return kX + 55 + kScroll * (f - 2);
}

// The level end reached in `end` and, unless `spike` is 0, a spike that kills in that frame;
// with an empty main menu to leave for.
struct StretchLevel {
  RoomSet rooms;
  const RoomLayout* level;
  StretchLevel(int spike, int end) {
    Level l("STRETCH");
    l.put(Kind::NORMAL, kX, kOnFloor).floor(kFloorTop, -400, level_end_at(end) + 800);
    l.put(Kind::reinicio, -2000, 0).put(Kind::NEXT_LEVEL_FINAL, level_end_at(end), 0);
    if (spike) l.put(Kind::O_PICO_02, spike_at(spike), kOnFloor);
    RoomLayout room = l.layout();
    room.marked_as_level = true;
    level = &rooms.add(room);
    RoomLayout menu;
    menu.name = "MENU_01";
    rooms.add(menu);
  }
  PlaySession start() const { return PlaySession(game_rules(), rooms, 1, *level); }
};

}  // namespace ritmo::testing
