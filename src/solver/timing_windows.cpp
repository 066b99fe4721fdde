#include "solver/timing_windows.h"

#include <algorithm>
#include <array>
#include <vector>

#include "solver/script_probe.h"
#include "solver/worker_pool.h"

namespace ritmo {
namespace {

// How far the same key's neighbouring inputs, the level's first frame and the frame that beats
// it leave input `i` room to move.
struct Room {
  std::uint64_t lowest, highest;
  bool lowest_is_neighbour = false, highest_is_neighbour = false;
};

Room room_of(const KeyScript& script, std::size_t i, std::uint64_t first_frame,
             std::uint64_t beaten_frame) {
  Room room{first_frame + 1, beaten_frame};
  for (std::size_t j = i; j-- > 0;) {
    if (script[j].key != script[i].key) continue;
    room.lowest = script[j].frame + 1, room.lowest_is_neighbour = true;
    break;
  }
  for (std::size_t j = i + 1; j < script.size(); ++j) {
    if (script[j].key != script[i].key) continue;
    room.highest = script[j].frame - 1, room.highest_is_neighbour = true;
    break;
  }
  return room;
}

// How far an input in frame `at` may move towards one side: to the edge of its room, and
// kMaxShift at most.
std::uint64_t reach_of(const Room& room, std::uint64_t at, bool later) {
  const std::uint64_t space = later ? (room.highest > at ? room.highest - at : 0)
                                    : (at > room.lowest ? at - room.lowest : 0);
  return std::min(space, kMaxShift);
}

// What one thread keeps from one side's scan to the next.
struct ScanScratch {
  World world;
  // The runs of the last two variants of a side: the next variant stops once it meets the last
  // one, whose ending is known.
  std::array<VariantRun, 2> runs;
  std::uint64_t frames = 0;  // simulated by the thread's scans
};

// How many frames input `i` can move towards one side, one frame at a time, with the level
// still beaten: the scan stops at the first frame that fails, or at `reach`.
std::uint64_t scan_side(const ScriptProbe& probe, const KeyScript& script, std::size_t i,
                        bool later, std::uint64_t reach, ScanScratch& scratch) {
  const std::uint64_t at = script[i].frame;
  std::uint64_t shift = 0;
  for (; shift < reach; ++shift) {
    const std::uint64_t to = later ? at + shift + 1 : at - shift - 1;
    const KeyScript moved = with_event_moved(script, i, to);
    const VariantRun* last_run = shift == 0 ? nullptr : &scratch.runs[(shift - 1) % 2];
    if (!probe.variant_beats(moved, std::min(at, to), std::max(at, to), scratch.world,
                             scratch.frames, last_run, &scratch.runs[shift % 2]))
      break;
  }
  return shift;
}

// Input `i`'s window on one side: how far it moves, and whether it might move further.
void measure_side(const ScriptProbe& probe, const KeyScript& script, std::size_t i, bool later,
                  const Room& room, ScanScratch& scratch, InputWindow& window) {
  const std::uint64_t reach = reach_of(room, script[i].frame, later);
  const std::uint64_t shift = scan_side(probe, script, i, later, reach, scratch);
  const bool bounded = later ? room.highest_is_neighbour : room.lowest_is_neighbour;
  const bool open = shift == reach && (reach == kMaxShift || bounded);
  (later ? window.later : window.earlier) = shift;
  (later ? window.later_open : window.earlier_open) = open;
}

}  // namespace

std::optional<std::uint64_t> WindowReport::tightest() const {
  std::optional<std::uint64_t> best;
  for (const InputWindow& w : inputs)
    if (!best || w.width() < *best) best = w.width();
  return best;
}

WindowReport timing_windows(const World& start, const KeyScript& script, std::uint64_t beaten_frame,
                            unsigned threads, std::uint64_t frame_limit) {
  WindowReport report;
  const ScriptProbe probe(start, script, frame_limit);
  report.frames_simulated = probe.frames();
  report.beats = probe.beats() && probe.end_frame() == beaten_frame;
  if (!report.beats) return report;
  report.inputs.resize(script.size());
  for (std::size_t i = 0; i < script.size(); ++i) report.inputs[i].event = script[i];

  // One job per input and side: earlier for even jobs, later for odd ones.
  const std::size_t jobs = 2 * script.size();
  std::vector<ScanScratch> scratch(worker_count(threads, jobs), ScanScratch{start, {}, 0});
  run_parallel(jobs, threads, [&](std::size_t job, unsigned worker) {
    const std::size_t i = job / 2;
    const Room room = room_of(script, i, start.frame(), beaten_frame);
    measure_side(probe, script, i, job % 2 == 1, room, scratch[worker], report.inputs[i]);
  });
  for (const ScanScratch& s : scratch) report.frames_simulated += s.frames;
  return report;
}

}  // namespace ritmo
