// What happened in a frame that the world cannot show in its instances: room starts, sounds,
// adverts, restarts, a level won and quitting. Front ends act on them; the simulator prints them.
#pragma once

#include <string>

#include "runtime/ids.h"

namespace ritmo {

enum class EventType { RoomStart, Advert, SoundPlay, SoundStop, GameRestart, Quit, LevelComplete };

struct Event {
  EventType type;
  SoundId sound = 0;
  bool loop = false;
  std::string room;  // RoomStart and LevelComplete only
  friend bool operator==(const Event&, const Event&) = default;
};

}  // namespace ritmo
