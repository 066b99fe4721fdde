/*
 * Keeps the tracks now playing with the frame each began on, and turns a world frame into a place
 * in each track. Starting a sound again replaces its entry, so a sound is listed once at most.
 */
#include "desktop/music_timeline.h"

#include <algorithm>

#include "game/game_rules.h"

namespace ritmo {

void MusicTimeline::started(SoundId sound, std::uint64_t frame, bool loop) {
  stopped(sound);
  tracks_.push_back({sound, frame, loop});
}

void MusicTimeline::stopped(SoundId sound) {
  std::erase_if(tracks_, [sound](const Track& t) { return t.sound == sound; });
}

std::vector<SoundId> MusicTimeline::back_to(std::uint64_t frame) {
  std::vector<SoundId> gone;
  for (const Track& t : tracks_)
    if (t.frame > frame) gone.push_back(t.sound);
  std::erase_if(tracks_, [frame](const Track& t) { return t.frame > frame; });
  return gone;
}

std::vector<TrackPlace> MusicTimeline::places(std::uint64_t frame, double seconds) const {
  std::vector<TrackPlace> at;
  // The frames are unsigned: a track begun after `frame` is left out, as the subtraction would
  // wrap round.
  for (const Track& t : tracks_)
    if (t.frame <= frame)
      at.push_back(
          {t.sound, static_cast<double>(frame - t.frame) / kFramesPerSecond + seconds, t.loop});
  return at;
}

}  // namespace ritmo
