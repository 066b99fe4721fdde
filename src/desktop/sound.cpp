#include "desktop/sound.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <utility>

#include "kinds/kinds.h"

namespace ritmo {

// What the mixer's thread keeps of a track's channel: how much of the chunk it has mixed, and
// the whole track to loop once a part begun in the middle has played.
struct TrackChannel {
  std::atomic<Mix_Chunk*> then_loop{nullptr};
  std::atomic<std::uint64_t> mixed_bytes{0};
  std::atomic<bool> counting{false};
  // Set and read on the game's thread only.
  std::size_t from_frame = 0;
  bool wraps = false;  // the chunk is the whole track, looping
  ChunkHandle rest;    // the track from where it was resumed
};

namespace {

Mix_Chunk* chunk_of(Pcm& sound) {
  if (sound.samples.empty()) return nullptr;
  return Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(sound.samples.data()),
                           static_cast<Uint32>(sound.samples.size() * sizeof(std::int16_t)));
}

// A press is heard a buffer late at the least: small buffers first, larger ones for a device
// that cannot keep up with those.
constexpr int kBufferFramesTried[] = {512, 1024, 2048, 4096};
constexpr std::size_t kBytesPerFrame = 2 * sizeof(std::int16_t);

// An effect that leaves the sound alone and counts it: the mixer calls it for every piece of the
// channel's chunk it mixes.
void count_mixed(int /*channel*/, void* /*stream*/, int length, void* track) {
  static_cast<TrackChannel*>(track)->mixed_bytes += static_cast<std::uint64_t>(length);
}

// Called by the mixer when the channel's chunk has played out or was halted. A resumed looping
// track starts over from its beginning here, on the mixer's thread, so that no gap opens at the
// seam; the mixer takes the lock again for it, which its lock allows.
void channel_done(int channel, void* track) {
  auto* t = static_cast<TrackChannel*>(track);
  t->counting = false;
  if (Mix_Chunk* whole = t->then_loop.exchange(nullptr)) Mix_PlayChannel(channel, whole, -1);
}

}  // namespace

SoundOutput::SoundOutput() = default;

SoundOutput::~SoundOutput() {
  if (!open_) return;
  silence_all();
  chunks_.clear();
  followed_.reset();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SoundOutput::open(std::string* error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    *error = SDL_GetError();
    return false;
  }
  // Opening a device that is not there makes some audio libraries print pages of complaints;
  // asking first keeps the failure to one line.
  if (SDL_GetNumAudioDevices(0) == 0) {
    *error = std::string("no audio output device with ") + SDL_GetCurrentAudioDriver();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  // No format changes allowed: SDL converts to whatever the device wants, and the chunks can
  // hold the synthesiser's samples as they are.
  for (int frames : kBufferFramesTried) {
    if (Mix_OpenAudioDevice(kSampleRate, AUDIO_S16SYS, 2, frames, nullptr, 0) == 0) {
      open_ = true;
      buffer_frames_ = frames;
      return true;
    }
    *error = Mix_GetError();
  }
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  return false;
}

void SoundOutput::load(MusicLibrary& music) {
  if (!open_) return;
  silence_all();
  chunks_.clear();
  music_ = &music;
  tracks_ = static_cast<std::size_t>(Sound::Count);
  fetched_.assign(tracks_, false);
  pcm_.assign(tracks_, Pcm{});
  followed_ = std::make_unique<TrackChannel[]>(tracks_);
  for (std::size_t e = 0; e < kEffectCount; ++e)
    pcm_.push_back(synthesize_effect(static_cast<Effect>(e)));
  Mix_AllocateChannels(static_cast<int>(pcm_.size()));
  for (Pcm& sound : pcm_) chunks_.emplace_back(chunk_of(sound));
  apply_volumes();
}

void SoundOutput::fetch(SoundId sound) {
  fetched_[sound] = true;
  const auto began = std::chrono::steady_clock::now();
  pcm_[sound] = music_->take(sound);
  seconds_waited_ +=
      std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  if (music_->short_of_memory()) {
    for (std::size_t t = 0; t < tracks_; ++t) {
      silence(static_cast<SoundId>(t));
      chunks_[t].reset();
      pcm_[t] = {};
      fetched_[t] = true;
    }
    return;
  }
  chunks_[sound].reset(chunk_of(pcm_[sound]));
}

double SoundOutput::take_seconds_waited() {
  return std::exchange(seconds_waited_, 0);
}

void SoundOutput::play_effect(Effect effect) {
  const std::size_t channel = tracks_ + static_cast<std::size_t>(effect);
  if (!open_ || channel >= chunks_.size() || !chunks_[channel]) return;
  Mix_PlayChannel(static_cast<int>(channel), chunks_[channel].get(), 0);
}

void SoundOutput::set_volumes(double music, double effects) {
  music_volume_ = music, effect_volume_ = effects;
  apply_volumes();
}

void SoundOutput::apply_volumes() {
  if (!open_) return;
  auto level = [&](double volume) {
    return muted_ ? 0
                  : static_cast<int>(std::lround(std::clamp(volume, 0.0, 1.0) * MIX_MAX_VOLUME));
  };
  for (std::size_t c = 0; c < chunks_.size(); ++c)
    Mix_Volume(static_cast<int>(c), level(c < tracks_ ? music_volume_ : effect_volume_));
}

void SoundOutput::play(SoundId sound, bool loop) {
  if (!ready(sound)) return;
  start(sound, chunks_[sound].get(), 0, loop ? -1 : 0, nullptr);
  followed_[sound].wraps = loop;
}

void SoundOutput::play_from(SoundId sound, double seconds, bool loop) {
  if (!ready(sound)) return;
  const std::size_t frames = pcm_[sound].frames();
  auto from = static_cast<std::size_t>(std::max(0.0, std::round(seconds * kSampleRate)));
  if (loop) from %= frames;
  if (from >= frames) return stop(sound);
  if (from == 0) return play(sound, loop);
  // The part played before is halted first: the mixer may still be reading it.
  silence(sound);
  TrackChannel& t = followed_[sound];
  t.rest.reset(Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(pcm_[sound].samples.data() + 2 * from),
                                 static_cast<Uint32>((frames - from) * kBytesPerFrame)));
  if (!t.rest) return;
  start(sound, t.rest.get(), from, 0, loop ? chunks_[sound].get() : nullptr);
  t.wraps = false;
}

void SoundOutput::start(SoundId sound, Mix_Chunk* chunk, std::size_t from_frame, int loops,
                        Mix_Chunk* then_loop) {
  silence(sound);
  TrackChannel& t = followed_[sound];
  t.from_frame = from_frame;
  t.mixed_bytes = 0;
  t.counting = true;
  t.then_loop = then_loop;
  // Registered before the chunk starts, so that the count misses none of it.
  Mix_RegisterEffect(sound, count_mixed, channel_done, &t);
  Mix_PlayChannel(sound, chunk, loops);
}

std::optional<double> SoundOutput::mixed_seconds(SoundId sound) const {
  if (!has_track(sound) || !Mix_Playing(sound)) return std::nullopt;
  const TrackChannel& t = followed_[sound];
  if (!t.counting) return std::nullopt;
  std::size_t frame = t.from_frame + t.mixed_bytes / kBytesPerFrame;
  if (t.wraps) frame %= pcm_[sound].frames();
  return static_cast<double>(frame) / kSampleRate;
}

void SoundOutput::silence(SoundId sound) {
  // Let go of the loop first: halting the channel tells channel_done that it has played out.
  followed_[sound].then_loop = nullptr;
  Mix_HaltChannel(sound);
  Mix_UnregisterAllEffects(sound);
}

void SoundOutput::silence_all() {
  for (std::size_t s = 0; s < tracks_; ++s) followed_[s].then_loop = nullptr;
  Mix_HaltChannel(-1);
}

void SoundOutput::stop(SoundId sound) {
  if (has_track(sound)) silence(sound);
}

void SoundOutput::stop_all() {
  if (open_) silence_all();
}

void SoundOutput::set_muted(bool muted) {
  muted_ = muted;
  apply_volumes();
}

void SoundOutput::set_paused(bool paused) {
  if (!open_) return;
  if (paused)
    Mix_Pause(-1);
  else
    Mix_Resume(-1);
}

}  // namespace ritmo
