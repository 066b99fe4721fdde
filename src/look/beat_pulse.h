// The pulse the scene makes on each beat of the level's track: a brief brightening, stronger on
// the first beat of a bar, which the front ends lay over the scene from the track's tempo alone.
#pragma once

namespace ritmo {

// The brightest the pulse may make the scene: the fraction of white laid over it at the start of
// a bar. A pulse that could light the whole scene would be a flash, so it stays a glow.
inline constexpr double kFlashLimit = 0.25;
// A level's fill may change colour at most three times in any second; the pulse keeps to the same
// count, so at a fast tempo it marks every other beat (every bar still pulses).
inline constexpr double kMostPulsesPerSecond = 3;
inline constexpr int kBeatsPerBar = 4;
// How long a pulse takes to fade, in game frames of 1/30 s.
inline constexpr int kPulseFrames = 4;

// The pulse's strength, 0 to kFlashLimit, `seconds` into a track of `tempo` beats a minute that
// starts on the first beat of a bar; 0 before the track starts and whenever motion is reduced.
double beat_pulse(double tempo, double seconds, bool reduce_motion);

}  // namespace ritmo
