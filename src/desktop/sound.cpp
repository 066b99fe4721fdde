#include "desktop/sound.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>

#include "kinds/kinds.h"

namespace ritmo {
namespace {

constexpr int kBufferFrames = 2048;

Mix_Chunk* chunk_of(Pcm& sound) {
  if (sound.samples.empty()) return nullptr;
  return Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(sound.samples.data()),
                           static_cast<Uint32>(sound.samples.size() * sizeof(std::int16_t)));
}

}  // namespace

SoundOutput::~SoundOutput() {
  if (!open_) return;
  Mix_HaltChannel(-1);
  chunks_.clear();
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
  if (Mix_OpenAudioDevice(kSampleRate, AUDIO_S16SYS, 2, kBufferFrames, nullptr, 0) != 0) {
    *error = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  open_ = true;
  return true;
}

void SoundOutput::load(MusicLibrary& music) {
  if (!open_) return;
  Mix_HaltChannel(-1);
  chunks_.clear();
  music_ = &music;
  tracks_ = static_cast<std::size_t>(Sound::Count);
  fetched_.assign(tracks_, false);
  pcm_.assign(tracks_, Pcm{});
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
      Mix_HaltChannel(static_cast<int>(t));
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
  if (!open_ || sound >= chunks_.size()) return;
  if (sound < tracks_ && !fetched_[sound]) fetch(sound);
  if (!chunks_[sound]) return;
  Mix_PlayChannel(sound, chunks_[sound].get(), loop ? -1 : 0);
}

void SoundOutput::stop(SoundId sound) {
  if (!open_ || sound >= chunks_.size()) return;
  Mix_HaltChannel(sound);
}

void SoundOutput::stop_all() {
  if (open_) Mix_HaltChannel(-1);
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
