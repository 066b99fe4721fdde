/*
 * Follows the room to the track it starts and on to that track's score; a room without a track
 * gives an empty result, and an unreadable score sets only the error.
 */
#include "app/level_tempo.h"

#include "kinds/kinds.h"
#include "menus/music.h"
#include "music/score.h"

namespace ritmo {

LevelTempo level_tempo(const RoomLayout& room, const std::string& music_dir) {
  const std::optional<SoundId> track = track_started_by(room);
  if (!track) return {};
  const std::string path =
      music_dir + "/" + std::string(sound_name(static_cast<Sound>(*track))) + ".score";
  ScoreRead read = read_score_file(path);
  if (!read.score) return {std::nullopt, std::nullopt, std::move(read.error)};
  return {read.score->tempo, read.score->seconds(), {}};
}

}  // namespace ritmo
