// The sound of one note of a voice: oscillators, envelope and filter, or a synthesised drum.
#pragma once

#include <vector>

#include "music/score.h"

namespace ritmo {

// Mono samples at the synthesiser's rate: the note held for `held_seconds`, then its release.
// Drums ignore the hold and play their own length; an accent plays louder (and a hat opens).
std::vector<float> render_note(const VoiceDef& voice, int midi, double held_seconds, bool accent);

}  // namespace ritmo
