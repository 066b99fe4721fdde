// Music scores: the game's own small text format for its tracks, read into a flat list of notes.
//
// A score is a text file of lines; a `#` at the start of a word begins a comment that runs to
// the end of the line (inside a word it is a sharp), and blank lines are skipped. In the order they
// usually appear:
//
//   tempo 128                   beats per minute, 30 to 300 (required)
//   steps 4                     grid steps per beat, 1 to 8 (default 4: sixteenth notes)
//   voice NAME WAVE [KEY=VALUE ...]
//       WAVE is one of square pulse saw triangle sine noise (pitched) or kick snare hat (drums).
//       Keys, all optional:
//         volume=0.5            0 to 1
//         attack=5 decay=120 release=80   milliseconds, 0 to 4000
//         sustain=0.6           level held after the decay, 0 to 1
//         pan=0                 -1 left to 1 right
//         detune=0              cents; above 0 adds a second, detuned oscillator
//         vibrato=0             depth in cents, at 5.5 Hz, after the first 150 ms of a note
//         cutoff=0              Hz of a gentle low-pass; 0 leaves the sound open
//         octave=0              shifts every note of the voice, -3 to 3
//         echo=0 feedback=0.35  echo delay in milliseconds (0: none) and how much each repeat keeps
//   pattern NAME
//     VOICE: TOKEN TOKEN ...    one token per grid step:
//         c4  f#3  bb2          a note: letter, optional # or b, octave 0 to 8
//         c4+e4+g4              a chord
//         x  X                  a drum hit, and an accented one (drum voices only)
//         -                     the note or chord before it lasts one more step
//         .                     rest
//         |                     bar line, for the eye only
//     A voice's steps may go on over the lines that follow, until the next VOICE: or end.
//     A line shorter than the pattern repeats until the pattern ends; its length must divide the
//     pattern's, which is the length of its longest line. A voice without a line is silent there.
//   end
//   play NAME NAME*4 NAME^5 NAME^-2*2
//       The arrangement, on one or more play lines: patterns in order; *N plays one N times and
//       ^S transposes its pitched voices by S semitones.
//
// A bad score is reported as FILE:LINE: fault and yields no score at all.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ritmo {

enum class Wave { Square, Pulse, Saw, Triangle, Sine, Noise, Kick, Snare, Hat };

bool is_drum(Wave w);

struct VoiceDef {
  std::string name;
  Wave wave = Wave::Square;
  double volume = 0.5;
  double attack_ms = 5, decay_ms = 120, sustain = 0.6, release_ms = 80;
  double pan = 0;
  double detune_cents = 0;
  double vibrato_cents = 0;
  double cutoff_hz = 0;
  int octave = 0;
  double echo_ms = 0, feedback = 0.35;
};

// One sounding note (or drum hit) of the whole arrangement, in grid steps from the start.
struct ScoreNote {
  int voice = 0;
  int start = 0;
  int length = 1;
  int midi = 60;  // unused by drums
  bool accent = false;
};

struct Score {
  double tempo = 120;
  int steps_per_beat = 4;
  std::vector<VoiceDef> voices;
  std::vector<ScoreNote> notes;  // ordered by start
  int total_steps = 0;
  double step_seconds() const { return 60.0 / (tempo * steps_per_beat); }
  double seconds() const { return total_steps * step_seconds(); }
};

struct ScoreRead {
  std::optional<Score> score;
  std::string error;  // FILE:LINE: fault, when there is no score
};

// `file` names the score in messages.
ScoreRead parse_score(std::string_view text, const std::string& file);
ScoreRead read_score_file(const std::string& path);

}  // namespace ritmo
