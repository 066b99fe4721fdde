// Playback of the game's tracks through SDL_mixer: one mixer channel per sound, so that starting
// a sound restarts it and stopping it halts just that channel; after them one channel per sound
// effect, with a volume of their own. A track can also start part of the way in, to follow the
// world back to a checkpoint or on after a stall.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "desktop/music_library.h"
#include "desktop/sdl_handles.h"
#include "music/effects.h"
#include "music/synth.h"
#include "runtime/ids.h"

namespace ritmo {

struct TrackChannel;

class SoundOutput {
 public:
  SoundOutput();  // silent
  SoundOutput(const SoundOutput&) = delete;
  SoundOutput& operator=(const SoundOutput&) = delete;
  ~SoundOutput();

  // Opens the audio device for 16-bit stereo at 44.1 kHz with the smallest buffer it takes of
  // those tried. False, with *error set, when there is no device; the output then stays silent
  // and every call below does nothing.
  bool open(std::string* error);
  bool is_open() const { return open_; }
  // The mixer's buffer, in frames, and how long sound mixed now waits before it is heard: the
  // buffer being played goes out first. 0 when closed.
  int buffer_frames() const { return buffer_frames_; }
  double output_latency_seconds() const {
    return static_cast<double>(buffer_frames_) / kSampleRate;
  }
  // Plays the tracks of `music`, by sound id, taking each from it when first played, and
  // synthesises the effects; an empty track stays silent. `music` outlives this output.
  void load(MusicLibrary& music);
  void play_effect(Effect effect);
  // Volumes from 0 to 1, the music's and the effects'; muting silences both and keeps them.
  void set_volumes(double music, double effects);

  // A track's first play waits for it to be made.
  void play(SoundId sound, bool loop);
  // Starts `sound` `seconds` into its track. A looping track goes on from its start once the rest
  // has played; a track that would be over by then stays silent.
  void play_from(SoundId sound, double seconds, bool loop);
  // How far into its track the mixer has taken `sound`, in seconds: none when it is not playing
  // or cannot be told (a track resumed part of the way in that has looped since).
  std::optional<double> mixed_seconds(SoundId sound) const;
  void stop(SoundId sound);
  void stop_all();
  void set_muted(bool muted);
  void set_paused(bool paused);
  // The time plays spent waiting for tracks since the last call, which the game's clock leaves
  // out so that a level and its music begin together.
  double take_seconds_waited();

 private:
  void apply_volumes();
  bool has_track(SoundId sound) const { return open_ && sound < tracks_ && chunks_[sound]; }
  // The track of `sound` ready to play, waited for if need be; all the music is let go when the
  // library ran short of memory.
  void fetch(SoundId sound);
  bool ready(SoundId sound) {
    if (open_ && sound < tracks_ && !fetched_[sound]) fetch(sound);
    return has_track(sound);
  }
  // Halts the track's channel and lets go of what followed it.
  void silence(SoundId sound);
  void silence_all();
  // Plays `chunk` on the track's channel, which holds the track from `from_frame` on; `then_loop`,
  // when given, loops once the chunk has played.
  void start(SoundId sound, Mix_Chunk* chunk, std::size_t from_frame, int loops,
             Mix_Chunk* then_loop);

  MusicLibrary* music_ = nullptr;
  bool open_ = false, muted_ = false;
  int buffer_frames_ = 0;
  double music_volume_ = 1, effect_volume_ = 0.8;
  std::vector<Pcm> pcm_;             // the chunks point into these buffers
  std::vector<ChunkHandle> chunks_;  // the tracks' then the effects'
  std::size_t tracks_ = 0;
  std::vector<bool> fetched_;  // by track: taken from the library
  double seconds_waited_ = 0;
  // One for each track's channel; the mixer's thread reads and writes them as it plays.
  std::unique_ptr<TrackChannel[]> followed_;
};

}  // namespace ritmo
