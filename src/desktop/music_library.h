// The game's seven tracks, read from their scores in the assets. None is synthesised before the
// menu shows: workers of low priority make them in the background once asked to, and a track
// wanted before a worker has begun it is made on the spot by the thread that wants it.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "music/synth.h"
#include "runtime/ids.h"

namespace ritmo {

class MusicLibrary {
 public:
  // Each bad score is told on `faults` in one line when its track is made, and so is running
  // short of memory, once; nothing is told there once the library is gone. Given
  // `report_since`, the moment every track is made (or let go) is told there too, in
  // milliseconds since then: when a test can count on the game being idle.
  MusicLibrary(std::string music_dir, std::ostream& faults,
               std::optional<std::chrono::steady_clock::time_point> report_since = {});
  MusicLibrary(const MusicLibrary&) = delete;
  MusicLibrary& operator=(const MusicLibrary&) = delete;
  // Does not wait for the workers: one making a track finishes it and lets it go, and begins no
  // other, so that quitting the game is not held up by synthesis.
  ~MusicLibrary();

  // Starts making, on one worker for each core this process may use, the tracks nobody has
  // wanted yet. Where no thread can be had, each track is made when first wanted instead.
  void start_background();

  // The track of `sound`, handed over once, made on this thread unless a worker has made it
  // already: one still at work on it is not waited for, as its low priority could hold up the
  // level for long on a busy machine (both make the same track; the first one done is kept).
  // Empty when its score is bad, when the library ran short of memory (then every track is) or
  // when it was handed over before.
  Pcm take(SoundId sound);

  // Some track could not be made for want of memory: all the music is let go, for silence is
  // the same on every run where music with holes in it would not be, and it leaves the memory
  // to the game.
  bool short_of_memory() const;
  // Wall-clock time from the first track begun to the last one made.
  double seconds_spent() const;

 private:
  struct Shelf;  // what the library shares with its workers, who keep it while they work
  std::shared_ptr<Shelf> shelf_;
};

}  // namespace ritmo
