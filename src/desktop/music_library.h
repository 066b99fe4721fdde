// The game's seven tracks: read from their scores in the assets and synthesised at start.
#pragma once

#include <string>
#include <vector>

#include "music/synth.h"

namespace ritmo {

struct MusicLibrary {
  // By sound id; a track whose score is bad stays empty, and every one does when memory ran out.
  std::vector<Pcm> tracks;
  // By sound id, the beats a minute of each track's score; 0 for one that could not be read.
  std::vector<double> tempos;
  std::vector<std::string> faults;  // one line per bad score
  bool short_of_memory = false;     // some track could not be synthesised for want of memory
  double seconds_spent = 0;         // wall-clock time of reading and synthesis

  // Silence instead of music: every track goes, and the memory it held with it.
  void let_go_for_memory() {
    tracks = {};
    short_of_memory = true;
  }
};

// Reads `music_dir`/SOUND_NAME.score for every sound of the game and synthesises them in
// parallel, one thread per track where threads can be had, the others on the calling thread.
// Short of memory, it lets go of all the music: silence is the same on every run, where music
// with holes in it would not be, and it leaves the memory to the game.
MusicLibrary load_music(const std::string& music_dir);

}  // namespace ritmo
