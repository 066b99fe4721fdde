// The game's seven tracks, read from their scores in the assets. None is synthesised before the
// menu shows: workers of low priority make them in the background once asked to, and a track
// wanted before a worker has begun it is made on the spot by the thread that wants it.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "music/synth.h"
#include "runtime/ids.h"

namespace ritmo {

class MusicLibrary {
 public:
  // Each bad score is told on `faults` in one line when its track is made, and so is running
  // short of memory, once.
  MusicLibrary(std::string music_dir, std::ostream& faults);
  MusicLibrary(const MusicLibrary&) = delete;
  MusicLibrary& operator=(const MusicLibrary&) = delete;
  // Waits for the tracks being made; the others are never begun.
  ~MusicLibrary();

  // Starts making, on one worker for each core this process may use, the tracks nobody has
  // wanted yet. Where no thread can be had, each track is made when first wanted instead.
  void start_background();

  // The track of `sound`, handed over once: made here if no worker has begun it, waited for if
  // one has. Empty when its score is bad, when the library ran short of memory (then every
  // track is) or when it was handed over before.
  Pcm take(SoundId sound);

  // Some track could not be made for want of memory: all the music is let go, for silence is
  // the same on every run where music with holes in it would not be, and it leaves the memory
  // to the game.
  bool short_of_memory() const;
  // Wall-clock time from the first track begun to the last one made.
  double seconds_spent() const;

 private:
  enum class Stage { Waiting, Making, Made, Taken };
  struct Track {
    Stage stage = Stage::Waiting;
    Pcm pcm;
  };

  void work();
  std::optional<std::size_t> next_waiting() const;
  // Makes track `t` with the lock let go meanwhile; `lock` holds `mutex_` on entry and exit.
  void make(std::size_t t, std::unique_lock<std::mutex>& lock);
  void let_go_for_memory();

  const std::string music_dir_;
  std::ostream& faults_;
  mutable std::mutex mutex_;
  std::condition_variable made_;
  std::vector<Track> tracks_;
  std::vector<std::thread> workers_;
  bool closing_ = false, short_of_memory_ = false;
  std::optional<std::chrono::steady_clock::time_point> began_;
  double seconds_spent_ = 0;
};

}  // namespace ritmo
