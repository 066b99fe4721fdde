/*
 * Runs the synthesiser on a score or an effect and turns its interleaved integer samples into
 * separate left and right runs of floats.
 */
#include "wasm/music.h"

#include "music/score.h"

namespace ritmo {
namespace {

Track track_of(const Pcm& pcm) {
  Track track;
  track.frames = pcm.frames();
  track.samples.resize(2 * track.frames);
  // With 3 frames, left samples fill indices 0 to 2 and right ones 3 to 5; a sample of -16384
  // becomes -0.5.
  for (std::size_t i = 0; i < track.frames; ++i) {
    track.samples[i] = pcm.samples[2 * i] / 32768.0f;
    track.samples[track.frames + i] = pcm.samples[2 * i + 1] / 32768.0f;
  }
  return track;
}

}  // namespace

Track synthesize_track(std::string_view score_text, const std::string& file) {
  const ScoreRead read = parse_score(score_text, file);
  if (!read.score) {
    Track track;
    track.error = read.error;
    return track;
  }
  return track_of(synthesize(*read.score));
}

Track effect_track(Effect effect) {
  return track_of(synthesize_effect(effect));
}

}  // namespace ritmo
