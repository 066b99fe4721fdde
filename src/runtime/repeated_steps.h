// The same step taken again and again, one frame at a time, worked out without taking every step:
// the very double that the frames would give. Within a binade (the doubles that share an exponent)
// every value is a whole number of the binade's spacing, and adding a step rounds the sum to the
// nearest such number, so the step adds the same multiple of the spacing each time until the sum
// nears the binade's edge. A run of steps across a binade costs one product, and a place that
// crosses b binades costs about 2 b operations however many frames it missed.
#pragma once

#include <cmath>
#include <cstdint>

namespace ritmo {

// `place` after `k` additions of `step`, each rounded as a frame's addition is.
double repeated_sum(double place, double step, std::uint64_t k);

// One frame of animation: the frame index moves by `speed` and wraps into [0, frames).
inline double next_frame_index(double index, double speed, int frames) {
  index += speed;
  if (index >= frames || index < 0) index = std::fmod(std::fmod(index, frames) + frames, frames);
  return index;
}

// `ticks` frames of animation, each as next_frame_index() takes it.
double replayed_index(double index, double speed, int frames, std::uint64_t ticks);

}  // namespace ritmo
