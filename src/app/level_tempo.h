// The tempo of the track a level plays, which the level report measures its presses against.
#pragma once

#include <optional>
#include <string>

#include "runtime/room_layout.h"

namespace ritmo {

struct LevelTempo {
  std::optional<double> tempo;    // none: the level starts no track
  std::optional<double> seconds;  // how long the track lasts
  std::string error;              // a score that cannot be read, as read_score_file says
};

// The tempo and length of the track that the room's music kinds start, read from
// `music_dir`/SOUND_NAME.score.
LevelTempo level_tempo(const RoomLayout& room, const std::string& music_dir);

}  // namespace ritmo
