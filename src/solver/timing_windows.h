// How fair a solution is: for each piece (a press and its release, see key_pieces.h), how many
// frames earlier and later it could come, press and release moved together with every other
// input kept, and the level still be beaten. Its window is earlier + later + 1 frames; the
// tightest window is the hardest moment of the level.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "runtime/world.h"
#include "solver/key_pieces.h"
#include "solver/key_script.h"
#include "solver/level_watch.h"
#include "solver/script_probe.h"

namespace ritmo {

// The scan of one side stops this far out: with a second to spare, a window is wide enough.
inline constexpr std::uint64_t kMaxShift = 30;

struct PieceWindow {
  KeyPiece piece;
  Button key = Button::Up;
  std::uint64_t press = 0;               // its frame
  std::optional<std::uint64_t> release;  // its frame; none: held to the end
  std::uint64_t earlier = 0, later = 0;
  // The side's scan stopped at kMaxShift, or at the same key's neighbouring piece, while the
  // level was still beaten: the window may be wider on that side.
  bool earlier_open = false, later_open = false;
  std::uint64_t width() const { return earlier + later + 1; }
};

struct WindowReport {
  bool beats = false;  // the script beats the level in `beaten_frame`; without it, no windows
  std::vector<PieceWindow> pieces;  // in the order of their presses
  std::uint64_t frames_simulated = 0;
  std::optional<std::uint64_t> tightest() const;
};

// A piece moves within its own key's neighbours (its press stays after the release of the piece
// before it, its release before the press of the piece after it), its press no later than
// `beaten_frame`. `threads` as in SolveOptions.
WindowReport timing_windows(const World& start, const KeyScript& script, std::uint64_t beaten_frame,
                            unsigned threads = 1, std::uint64_t frame_limit = kDefaultFrameLimit);

// The same on `probe`, the script's own run from `start`, already made.
WindowReport timing_windows(const ScriptProbe& probe, const World& start, const KeyScript& script,
                            std::uint64_t beaten_frame, unsigned threads);

// What one thread keeps from one side's scan to the next, and from one piece to the next: its
// world and its runs, whose storage is reused.
struct ScanScratch {
  World world;
  // The runs of the last two variants of a side: the next variant stops once it meets the last
  // one, whose ending is known.
  std::array<VariantRun, 2> runs;
  std::uint64_t frames = 0;  // simulated by the thread's scans
};

// The window of the script's piece `index` alone, measured on `probe`, the script's own run,
// its two sides at once on up to two of `threads`, each with a scratch of `scratch`, which grows
// to as many as it needs.
PieceWindow piece_window(const ScriptProbe& probe, const World& start, const KeyScript& script,
                         std::size_t index, std::uint64_t beaten_frame, std::uint64_t& frames,
                         unsigned threads, std::vector<ScanScratch>& scratch);

}  // namespace ritmo
