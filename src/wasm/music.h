// The game's tracks and sound effects for the page's audio, synthesised by the desktop's own
// synthesiser, as floating-point samples.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "music/effects.h"

namespace ritmo {

struct Track {
  std::vector<float> samples;  // all left samples, then all right ones, from -1 to 1
  std::size_t frames = 0;
  std::string error;  // FILE:LINE: fault, when the score is bad and there are no samples
};

// `file` names the score in messages.
Track synthesize_track(std::string_view score_text, const std::string& file);
Track effect_track(Effect effect);

}  // namespace ritmo
