// The game's seven tracks: read from their scores in the assets and synthesised at start.
#pragma once

#include <string>
#include <vector>

#include "music/synth.h"

namespace ritmo {

struct MusicLibrary {
  std::vector<Pcm> tracks;          // by sound id; a track whose score is bad stays empty
  std::vector<std::string> faults;  // one line per bad score
  double seconds_spent = 0;         // wall-clock time of reading and synthesis
};

// Reads `music_dir`/SOUND_NAME.score for every sound of the game and synthesises them in
// parallel, one thread per track.
MusicLibrary load_music(const std::string& music_dir);

}  // namespace ritmo
