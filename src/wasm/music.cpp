#include "wasm/music.h"

#include "music/score.h"
#include "music/synth.h"

namespace ritmo {

Track synthesize_track(std::string_view score_text, const std::string& file) {
  Track track;
  const ScoreRead read = parse_score(score_text, file);
  if (!read.score) {
    track.error = read.error;
    return track;
  }
  const Pcm pcm = synthesize(*read.score);
  track.frames = pcm.frames();
  track.samples.resize(2 * track.frames);
  for (std::size_t i = 0; i < track.frames; ++i) {
    track.samples[i] = pcm.samples[2 * i] / 32768.0f;
    track.samples[track.frames + i] = pcm.samples[2 * i + 1] / 32768.0f;
  }
  return track;
}

}  // namespace ritmo
