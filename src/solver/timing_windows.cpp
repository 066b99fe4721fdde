#include "solver/timing_windows.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <thread>

#include "solver/script_probe.h"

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

unsigned worker_count(unsigned asked, std::size_t jobs) {
  unsigned n = asked == 0 ? std::max(1u, std::thread::hardware_concurrency()) : asked;
  return static_cast<unsigned>(std::min<std::size_t>(n, std::max<std::size_t>(jobs, 1)));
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

  // One job per input and side: earlier for even jobs, later for odd ones. A side's scan goes
  // outward one frame at a time and stops at the first frame that fails.
  const std::size_t jobs = 2 * script.size();
  std::atomic<std::size_t> next_job{0};
  std::atomic<std::uint64_t> frames{0};
  const auto work = [&] {
    World scratch = start;
    // The runs of the last two variants of a side: the next variant stops once it meets the
    // last one, whose ending is known.
    std::array<VariantRun, 2> runs;
    std::uint64_t my_frames = 0;
    for (std::size_t job; (job = next_job.fetch_add(1)) < jobs;) {
      const std::size_t i = job / 2;
      const bool later = job % 2 == 1;
      const std::uint64_t at = script[i].frame;
      const Room room = room_of(script, i, start.frame(), beaten_frame);
      const std::uint64_t space = later ? (room.highest > at ? room.highest - at : 0)
                                        : (at > room.lowest ? at - room.lowest : 0);
      const std::uint64_t reach = std::min(space, kMaxShift);
      std::uint64_t shift = 0;
      while (shift < reach) {
        const std::uint64_t to = later ? at + shift + 1 : at - shift - 1;
        const KeyScript moved = with_event_moved(script, i, to);
        const VariantRun* last_run = shift == 0 ? nullptr : &runs[(shift - 1) % 2];
        if (!probe.variant_beats(moved, std::min(at, to), std::max(at, to), scratch, my_frames,
                                 last_run, &runs[shift % 2]))
          break;
        ++shift;
      }
      const bool bounded = later ? room.highest_is_neighbour : room.lowest_is_neighbour;
      const bool open = shift == reach && (reach == kMaxShift || bounded);
      InputWindow& w = report.inputs[i];
      (later ? w.later : w.earlier) = shift;
      (later ? w.later_open : w.earlier_open) = open;
    }
    frames += my_frames;
  };
  const unsigned workers = worker_count(threads, jobs);
  if (workers <= 1) {
    work();
  } else {
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < workers; ++t) pool.emplace_back(work);
    for (std::thread& t : pool) t.join();
  }
  report.frames_simulated += frames.load();
  return report;
}

}  // namespace ritmo
