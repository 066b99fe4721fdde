// The tempo of each of the game's tracks, read from its score alone (nothing synthesised), for
// what follows the beat on screen.
#pragma once

#include <string>
#include <vector>

namespace ritmo {

// By sound id, the beats a minute of `music_dir`/SOUND_NAME.score; 0 for a score that cannot
// be read (the track is silent, and nothing follows its beat).
std::vector<double> track_tempos(const std::string& music_dir);

}  // namespace ritmo
