// Playback of the game's tracks through SDL_mixer: one mixer channel per sound, so that starting
// a sound restarts it and stopping it halts just that channel; after them one channel per sound
// effect, with a volume of their own.
#pragma once

#include <string>
#include <vector>

#include "desktop/music_library.h"
#include "desktop/sdl_handles.h"
#include "music/effects.h"
#include "music/synth.h"
#include "runtime/ids.h"

namespace ritmo {

class SoundOutput {
 public:
  SoundOutput() = default;  // silent
  SoundOutput(const SoundOutput&) = delete;
  SoundOutput& operator=(const SoundOutput&) = delete;
  ~SoundOutput();

  // Opens the audio device for 16-bit stereo at 44.1 kHz. False, with *error set, when there is
  // no device; the output then stays silent and every call below does nothing.
  bool open(std::string* error);
  bool is_open() const { return open_; }
  // Plays the tracks of `music`, by sound id, taking each from it when first played, and
  // synthesises the effects; an empty track stays silent. `music` outlives this output.
  void load(MusicLibrary& music);
  void play_effect(Effect effect);
  // Volumes from 0 to 1, the music's and the effects'; muting silences both and keeps them.
  void set_volumes(double music, double effects);

  // A track's first play waits for it to be made.
  void play(SoundId sound, bool loop);
  // The time plays spent waiting for tracks since the last call, which the game's clock leaves
  // out so that a level and its music begin together.
  double take_seconds_waited();
  void stop(SoundId sound);
  void stop_all();
  void set_muted(bool muted);
  void set_paused(bool paused);

 private:
  void apply_volumes();
  // The track of `sound` ready to play, waited for if need be; all the music is let go when the
  // library ran short of memory.
  void fetch(SoundId sound);

  bool open_ = false, muted_ = false;
  double music_volume_ = 1, effect_volume_ = 0.8;
  MusicLibrary* music_ = nullptr;
  std::vector<Pcm> pcm_;             // the chunks point into these buffers
  std::vector<ChunkHandle> chunks_;  // the tracks' then the effects'
  std::vector<bool> fetched_;        // by track: taken from the library
  std::size_t tracks_ = 0;
  double seconds_waited_ = 0;
};

}  // namespace ritmo
