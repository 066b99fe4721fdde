// The tempo of each of the game's tracks, read from its score alone (nothing synthesised), for
// what follows the beat on screen.
#pragma once

#include <string>
#include <vector>

#include "desktop/music_timeline.h"

namespace ritmo {

// By sound id, the beats a minute of `music_dir`/SOUND_NAME.score; 0 for a score that cannot
// be read (the track is silent, and nothing follows its beat).
std::vector<double> track_tempos(const std::string& music_dir);

// The beat's pulse where the tracks stand, from the first of them with a tempo in `tempos`; 0
// when none has one.
double track_pulse(const std::vector<TrackPlace>& places, const std::vector<double>& tempos);

}  // namespace ritmo
