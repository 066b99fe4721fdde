// The figures by which a level and a script that beats it are judged: how long and how busy it
// is, how tight its timing, whether its presses fall on the music's beat, and the faults a
// player meets that a search for a solution does not see (a hold that carries through a passage,
// a death before the player can act, a hazard that comes too late to be read, a flashing fill).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "runtime/world.h"
#include "solver/key_script.h"
#include "solver/play_figures.h"
#include "solver/run_trace.h"
#include "solver/timing_windows.h"

namespace ritmo {

// How far the hold-through test goes before it counts as carrying through, and how often it
// starts; and how long the lead-in must let the player be.
inline constexpr std::uint64_t kHoldCap = 300;
inline constexpr std::uint64_t kHoldEvery = 5;
inline constexpr std::uint64_t kLeadInFrames = 45;
// Under this many frames between a hazard coming into view and the press it asks for, the
// hazard cannot be read in time.
inline constexpr std::int64_t kSeenFrames = 15;

struct HoldThrough {
  std::uint64_t start = 0;     // the frame from which Up is held alone
  std::uint64_t survived = 0;  // frames until the run ended, kHoldCap at most
};

struct LeadIn {
  std::optional<std::uint64_t> death;  // the frame of the death with no input
  bool beaten = false;                 // no input beats the level (and there is no death)
};

// A press that the level needs, and how long the player saw what it answers first.
struct SeenInput {
  std::uint64_t press = 0;
  Button key = Button::Up;
  std::int64_t seen = 0;   // frames from the first sight to the press; negative: after it
  bool by_scroll = false;  // no hazard could be told: how long the scenery takes to arrive
};

struct LevelReport {
  std::uint64_t length = 0;  // the frame in which the level is beaten
  WindowReport windows;      // one per piece; the presses are theirs
  std::size_t most_presses_in_stretch = 0;
  double mean_presses_in_stretch = 0;
  std::optional<double> median_window;
  std::optional<OnBeat> on_beat;            // none without a tempo
  std::optional<HoldThrough> longest_hold;  // the longest that holds a press of the script
  LeadIn lead_in;
  std::size_t required = 0;               // pieces the level is not beaten without
  std::vector<SeenInput> seen_late;       // required pieces seen under kSeenFrames
  std::size_t most_colour_changes = 0;    // in any second
  std::uint64_t colour_changes_from = 0;  // the first frame of that second
  Stretch hardest;
  std::string difficulty;  // the room's label, empty without one
};

struct ReportOptions {
  unsigned threads = 1;  // as in SolveOptions
  std::optional<double> tempo;
  ViewSize view;
  std::string difficulty;
  std::uint64_t frame_limit = kDefaultFrameLimit;
};

// `script` must beat the level from `start` in `beaten_frame`; without it, nothing is reported.
std::optional<LevelReport> level_report(const World& start, const KeyScript& script,
                                        std::uint64_t beaten_frame, const ReportOptions& options);

class ScriptProbe;
// The same for the script of `probe`, its own run from `start`, whose windows were measured
// already.
std::optional<LevelReport> level_report(const World& start, const ScriptProbe& probe,
                                        const WindowReport& windows, const ReportOptions& options);

}  // namespace ritmo
