/*
 * Reads each score for its tempo, and turns the place of a playing track into a pulse for the
 * screen.
 */
#include "desktop/track_tempos.h"

#include "kinds/kinds.h"
#include "look/beat_pulse.h"
#include "music/score.h"

namespace ritmo {

std::vector<double> track_tempos(const std::string& music_dir) {
  std::vector<double> tempos;
  for (std::size_t i = 0; i < static_cast<std::size_t>(Sound::Count); ++i) {
    const ScoreRead read = read_score_file(
        music_dir + "/" + std::string(sound_name(static_cast<Sound>(i))) + ".score");
    // An unreadable score still takes a slot, which keeps positions equal to sound ids.
    tempos.push_back(read.score ? read.score->tempo : 0);
  }
  return tempos;
}

double track_pulse(const std::vector<TrackPlace>& places, const std::vector<double>& tempos) {
  // Order decides: a track without a tempo is passed over for the next.
  for (const TrackPlace& p : places)
    if (p.sound < tempos.size() && tempos[p.sound] > 0)
      return beat_pulse(tempos[p.sound], p.seconds, false);
  return 0;
}

}  // namespace ritmo
