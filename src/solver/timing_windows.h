// How fair a solution is: for each input, how many frames earlier and later it could come, on
// its own with every other input kept, and the level still be beaten. Its window is
// earlier + later + 1 frames; the tightest window is the hardest moment of the level.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "runtime/world.h"
#include "solver/key_script.h"
#include "solver/level_watch.h"

namespace ritmo {

// The scan of one side stops this far out: with a second to spare, a window is wide enough.
inline constexpr std::uint64_t kMaxShift = 30;

struct InputWindow {
  KeyEvent event;
  std::uint64_t earlier = 0, later = 0;
  // The side's scan stopped at kMaxShift, or at the same key's neighbouring input, while the
  // level was still beaten: the window may be wider on that side.
  bool earlier_open = false, later_open = false;
  std::uint64_t width() const { return earlier + later + 1; }
};

struct WindowReport {
  bool beats = false;  // the script beats the level in `beaten_frame`; without it, no windows
  std::vector<InputWindow> inputs;  // in script order
  std::uint64_t frames_simulated = 0;
  std::optional<std::uint64_t> tightest() const;
};

// An input moves within its own key's neighbours (a press stays after the release before it and
// before the release after it) and no later than `beaten_frame`. `threads` as in SolveOptions.
WindowReport timing_windows(const World& start, const KeyScript& script, std::uint64_t beaten_frame,
                            unsigned threads = 1, std::uint64_t frame_limit = kDefaultFrameLimit);

}  // namespace ritmo
