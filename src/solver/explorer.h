// One depth-first search over the control, from a given frame: the search's unit of work.
//
// In every frame the control keeps its state unless the search decides to change it, with one
// exception: a press is let go after a tap's length. Keeping is tried first, so answers change
// the control rarely, and the presses they hold on are the ones that must be held. Taps leave
// each input a timing window of its own: a control held on jumps again on every landing and
// ties each press to the inputs around it. On a failure the search goes back to the most
// recent frame whose other choice is untried, so the last moment that still works is found
// first, as a player reacting late would find it. Nodes already reached (the visited set) are
// not searched again; the order of the choices does not change which nodes a subtree holds,
// so that stays sound. The arrow keys are not searched: they follow rhythm_keys().
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

#include "runtime/world.h"
#include "solver/key_script.h"
#include "solver/level_watch.h"
#include "solver/snapshot_trail.h"
#include "solver/visited_nodes.h"

namespace ritmo {

inline constexpr std::uint32_t kNoTask = 0xffffffffu;

// A player's tap: 4 frames, about 130 ms.
inline constexpr std::size_t kTapFrames = 4;

// The furthest frame a failed branch reached, and how it failed there.
struct Furthest {
  std::uint64_t frame = 0;
  Verdict verdict = Verdict::Running;
  void note(std::uint64_t at, Verdict v) {
    if (at >= frame) frame = at, verdict = v;
  }
};

// What the workers of one search share.
class SearchShared {
 public:
  SearchShared(std::uint64_t frame_limit, std::uint64_t frame_budget)
      : frame_limit_(frame_limit), frame_budget_(frame_budget) {}

  std::uint64_t frame_limit() const { return frame_limit_; }
  VisitedNodes& visited() { return visited_; }

  void add_frames(std::uint64_t n);
  std::uint64_t frames() const { return frames_.load(); }
  bool budget_spent() const { return budget_spent_.load(); }

  // A task stops once an earlier task has an answer or the budget is spent.
  bool should_stop(std::uint32_t task) const { return best_task_.load() < task || budget_spent(); }
  // Records a task's answer; the earliest task's answer is the one kept.
  void offer(std::uint32_t task, std::vector<HeldKeys> keys);
  std::uint32_t best_task() const { return best_task_.load(); }
  const std::vector<HeldKeys>& best_keys() const { return best_keys_; }

  void note_failure(const Furthest& f);
  Furthest furthest() const;

 private:
  const std::uint64_t frame_limit_, frame_budget_;
  VisitedNodes visited_;
  std::atomic<std::uint64_t> frames_{0};
  std::atomic<bool> budget_spent_{false};
  std::atomic<std::uint32_t> best_task_{kNoTask};
  mutable std::mutex mutex_;  // guards best_keys_ and furthest_
  std::vector<HeldKeys> best_keys_;
  Furthest furthest_;
};

class Explorer {
 public:
  // `trail` is the thread's own, started again for this search: its copies' storage is reused.
  Explorer(SearchShared& shared, std::uint32_t task, SnapshotTrail& trail)
      : shared_(&shared), task_(task), trail_(&trail) {}

  // `root` is the world after the frame before the first one searched, `root_keys` the keys
  // held in that frame, and `first_up` the control's state in the first frame searched.
  // Returns the keys of every frame from the first searched to the one that beats the level.
  std::optional<std::vector<HeldKeys>> run(const World& root, HeldKeys root_keys, bool first_up);

 private:
  void count_frame();

  SearchShared* shared_;
  std::uint32_t task_;
  SnapshotTrail* trail_;
  std::uint64_t unflushed_frames_ = 0;
  bool stopped_ = false;
};

}  // namespace ritmo
