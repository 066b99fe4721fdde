// Which of the world's tracks are playing and from which of its frames, so that the music can be
// put back where the world is: after a stall, in which the world let time go that the music did
// not, and after a return to a checkpoint, which takes the world back to an earlier frame.
#pragma once

#include <cstdint>
#include <vector>

#include "runtime/ids.h"

namespace ritmo {

struct TrackPlace {
  SoundId sound = 0;
  double seconds = 0;  // into the track
  bool loop = false;
};

class MusicTimeline {
 public:
  // What the world's sound events say, at the world's frame of the event.
  void started(SoundId sound, std::uint64_t frame, bool loop);
  void stopped(SoundId sound);
  void clear() { tracks_.clear(); }

  // The world went back to `frame`: the tracks it had not started by then are forgotten, and
  // returned, to be silenced.
  std::vector<SoundId> back_to(std::uint64_t frame);
  // Where each track stands `seconds` of game time after the world's frame `frame` began.
  std::vector<TrackPlace> places(std::uint64_t frame, double seconds) const;

 private:
  struct Track {
    SoundId sound;
    std::uint64_t frame;
    bool loop;
  };
  std::vector<Track> tracks_;
};

}  // namespace ritmo
