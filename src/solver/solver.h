// The level solver: searches for a key script that beats a level.
//
// The search is a depth-first search over the control (see explorer.h). Its first branches,
// one for each frame in which the control can first change, are tasks that several threads
// take in order; the answer is that of the earliest task that has one, which is the answer a
// single thread gives, however the threads are timed.
#pragma once

#include <cstdint>

#include "runtime/world.h"
#include "solver/key_script.h"
#include "solver/level_watch.h"

namespace ritmo {

struct SolveOptions {
  std::uint64_t frame_limit = kDefaultFrameLimit;  // a branch fails at this frame
  std::uint64_t frame_budget = 200'000'000;        // frames simulated before giving up
  unsigned threads = 1;                            // 0: one per core
};

struct SolveResult {
  bool solved = false;
  KeyScript script;
  std::uint64_t beaten_frame = 0;  // the frame in which the avatar touches the level end
  std::uint64_t frames_simulated = 0;
  std::size_t nodes = 0;  // distinct search nodes reached
  // Without an answer: whether the budget ran out, or else how far the furthest branch got.
  bool budget_spent = false;
  std::uint64_t furthest_frame = 0;
  Verdict furthest_verdict = Verdict::Running;
};

// `start` is the level as it stands, usually just begun; script frames count as the world's.
// With more than one thread, the world's room library must be safe to share between threads.
SolveResult solve(const World& start, const SolveOptions& options = {});

}  // namespace ritmo
