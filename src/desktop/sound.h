// Playback of the game's tracks through SDL_mixer: one mixer channel per sound, so that starting
// a sound restarts it and stopping it halts just that channel; after them one channel per sound
// effect, with a volume of their own.
#pragma once

#include <string>
#include <vector>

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
  // Takes the tracks, by sound id, and synthesises the effects; an empty track stays silent.
  void load(std::vector<Pcm> tracks);
  void play_effect(Effect effect);
  // Volumes from 0 to 1, the music's and the effects'; muting silences both and keeps them.
  void set_volumes(double music, double effects);

  void play(SoundId sound, bool loop);
  void stop(SoundId sound);
  void stop_all();
  void set_muted(bool muted);
  void set_paused(bool paused);

 private:
  void apply_volumes();

  bool open_ = false, muted_ = false;
  double music_volume_ = 1, effect_volume_ = 0.8;
  std::vector<Pcm> pcm_;             // the chunks point into these buffers
  std::vector<ChunkHandle> chunks_;  // the tracks' then the effects'
  std::size_t tracks_ = 0;
};

}  // namespace ritmo
