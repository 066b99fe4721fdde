// Turns a score into sound: 16-bit stereo PCM at 44.1 kHz, normalised so that the loudest
// moment peaks just below full scale and nothing clips.
#pragma once

#include <cstdint>
#include <vector>

#include "music/score.h"

namespace ritmo {

inline constexpr int kSampleRate = 44100;

struct Pcm {
  std::vector<std::int16_t> samples;  // interleaved left, right
  std::size_t frames() const { return samples.size() / 2; }
  double seconds() const { return static_cast<double>(frames()) / kSampleRate; }
};

// The track lasts exactly as long as its arrangement; notes still ringing at the end are faded
// out over a few milliseconds rather than cut with a click.
Pcm synthesize(const Score& score);

}  // namespace ritmo
