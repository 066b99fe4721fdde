#include "solver/timing_windows.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <utility>
#include <vector>

#include "solver/script_probe.h"
#include "solver/worker_pool.h"

namespace ritmo {
namespace {

// How far the same key's neighbouring pieces, the level's first frame and the frame that beats
// it leave a piece room to move: its press may go down to `lowest`, its last event up to
// `highest`.
struct Room {
  std::uint64_t lowest, highest;
  bool lowest_is_neighbour = false, highest_is_neighbour = false;
};

Room room_of(const KeyScript& script, const std::vector<KeyPiece>& pieces, std::size_t i,
             std::uint64_t first_frame, std::uint64_t beaten_frame) {
  const KeyPiece& piece = pieces[i];
  const Button key = script[piece.press].key;
  // A piece held to the end may go on up to the frame that beats the level; a released one as
  // far as its press may.
  const std::uint64_t span = last_frame_of(script, piece) - script[piece.press].frame;
  Room room{first_frame + 1, beaten_frame + span};
  for (std::size_t j = i; j-- > 0;) {
    if (script[pieces[j].press].key != key) continue;
    room.lowest = last_frame_of(script, pieces[j]) + 1, room.lowest_is_neighbour = true;
    break;
  }
  for (std::size_t j = i + 1; j < pieces.size(); ++j) {
    if (script[pieces[j].press].key != key) continue;
    room.highest = script[pieces[j].press].frame - 1, room.highest_is_neighbour = true;
    break;
  }
  return room;
}

// How far a piece may move towards one side: to the edge of its room, and kMaxShift at most.
std::uint64_t reach_of(const Room& room, std::uint64_t press, std::uint64_t last, bool later) {
  const std::uint64_t space = later ? (room.highest > last ? room.highest - last : 0)
                                    : (press > room.lowest ? press - room.lowest : 0);
  return std::min(space, kMaxShift);
}

// Whether the level is still beaten with the piece moved `by` frames towards one side. The
// variant's run is kept in the scratch; with `after_previous` the variant may stop once it meets
// the run kept for `by` - 1, which beat the level.
bool moved_beats(const ScriptProbe& probe, const KeyScript& script, const KeyPiece& piece,
                 bool later, std::uint64_t by, bool after_previous, ScanScratch& scratch) {
  const std::uint64_t press = script[piece.press].frame, last = last_frame_of(script, piece);
  const KeyScript moved = with_piece_moved(
      script, piece, later ? static_cast<std::int64_t>(by) : -static_cast<std::int64_t>(by));
  // The variant differs from the script from its earliest moved event to its latest.
  const std::uint64_t first = later ? press : press - by, end = later ? last + by : last;
  const VariantRun* previous = after_previous ? &scratch.runs[(by - 1) % 2] : nullptr;
  return probe.variant_beats(moved, first, end, scratch.world, scratch.frames, previous,
                             &scratch.runs[by % 2]);
}

// How many frames the piece can move towards one side, one frame at a time, with the level
// still beaten: the scan stops at the first frame that fails, or at `reach`.
std::uint64_t scan_side(const ScriptProbe& probe, const KeyScript& script, const KeyPiece& piece,
                        bool later, std::uint64_t reach, ScanScratch& scratch) {
  std::uint64_t shift = 0;
  while (shift < reach && moved_beats(probe, script, piece, later, shift + 1, shift > 0, scratch))
    ++shift;
  return shift;
}

// The window of one side, once scanned: how far the piece moves, and whether it might move
// further.
void set_side(const Room& room, bool later, std::uint64_t reach, std::uint64_t shift,
              PieceWindow& window) {
  const bool bounded = later ? room.highest_is_neighbour : room.lowest_is_neighbour;
  const bool open = shift == reach && (reach == kMaxShift || bounded);
  (later ? window.later : window.earlier) = shift;
  (later ? window.later_open : window.earlier_open) = open;
}

std::uint64_t side_reach(const Room& room, const KeyScript& script, const KeyPiece& piece,
                         bool later) {
  return reach_of(room, script[piece.press].frame, last_frame_of(script, piece), later);
}

void measure_side(const ScriptProbe& probe, const KeyScript& script, const KeyPiece& piece,
                  bool later, const Room& room, ScanScratch& scratch, PieceWindow& window) {
  const std::uint64_t reach = side_reach(room, script, piece, later);
  set_side(room, later, reach, scan_side(probe, script, piece, later, reach, scratch), window);
}

// One side of a piece scanned by several threads: each takes the next shift, and the first
// shift that fails ends the side. A shift taken beyond it is work wasted, never another answer:
// every shift before the first failure was taken, in order, and beat the level.
struct SharedSide {
  bool later;
  std::uint64_t reach;
  std::atomic<std::uint64_t> next{1};
  std::atomic<std::uint64_t> failed;  // the smallest shift that failed; reach + 1 while none

  SharedSide(bool l, std::uint64_t r) : later(l), reach(r), failed(r + 1) {}
  void fails_at(std::uint64_t by) {
    for (std::uint64_t seen = failed.load();
         by < seen && !failed.compare_exchange_weak(seen, by);) {
    }
  }
};

// Scans the side for as long as it has shifts left. A thread that ran the shift before keeps the
// run it made, which the next may meet.
void share_side(const ScriptProbe& probe, const KeyScript& script, const KeyPiece& piece,
                SharedSide& side, ScanScratch& scratch) {
  std::uint64_t beaten = 0;  // the last shift this thread found beating the level here
  while (true) {
    const std::uint64_t by = side.next.fetch_add(1);
    if (by > side.reach || by >= side.failed.load()) return;
    if (!moved_beats(probe, script, piece, side.later, by, by > 1 && beaten == by - 1, scratch))
      return side.fails_at(by);
    beaten = by;
  }
}

PieceWindow unmeasured(const KeyScript& script, const KeyPiece& piece) {
  PieceWindow w;
  w.piece = piece;
  w.key = script[piece.press].key;
  w.press = script[piece.press].frame;
  if (piece.release) w.release = script[*piece.release].frame;
  return w;
}

}  // namespace

std::optional<std::uint64_t> WindowReport::tightest() const {
  std::optional<std::uint64_t> best;
  for (const PieceWindow& w : pieces)
    if (!best || w.width() < *best) best = w.width();
  return best;
}

WindowReport timing_windows(const World& start, const KeyScript& script, std::uint64_t beaten_frame,
                            unsigned threads, std::uint64_t frame_limit) {
  const ScriptProbe probe(start, script, frame_limit);
  WindowReport report = timing_windows(probe, start, script, beaten_frame, threads);
  report.frames_simulated += probe.frames();
  return report;
}

WindowReport timing_windows(const ScriptProbe& probe, const World& start, const KeyScript& script,
                            std::uint64_t beaten_frame, unsigned threads) {
  WindowReport report;
  report.beats = probe.beats() && probe.end_frame() == beaten_frame;
  if (!report.beats) return report;
  const std::vector<KeyPiece> pieces = pieces_of(script);
  for (const KeyPiece& piece : pieces) report.pieces.push_back(unmeasured(script, piece));

  // One job per piece and side: earlier for even jobs, later for odd ones.
  const std::size_t jobs = 2 * pieces.size();
  std::vector<ScanScratch> scratch(worker_count(threads, jobs), ScanScratch{start, {}, 0});
  run_parallel(jobs, threads, [&](std::size_t job, unsigned worker) {
    const std::size_t i = job / 2;
    const Room room = room_of(script, pieces, i, start.frame(), beaten_frame);
    measure_side(probe, script, pieces[i], job % 2 == 1, room, scratch[worker], report.pieces[i]);
  });
  for (const ScanScratch& s : scratch) report.frames_simulated += s.frames;
  return report;
}

PieceWindow piece_window(const ScriptProbe& probe, const World& start, const KeyScript& script,
                         std::size_t index, std::uint64_t beaten_frame, std::uint64_t& frames,
                         unsigned threads, std::vector<ScanScratch>& scratch) {
  const std::vector<KeyPiece> pieces = pieces_of(script);
  const KeyPiece& piece = pieces[index];
  PieceWindow window = unmeasured(script, piece);
  const Room room = room_of(script, pieces, index, start.frame(), beaten_frame);
  SharedSide sides[2] = {{false, side_reach(room, script, piece, false)},
                         {true, side_reach(room, script, piece, true)}};
  // Each thread starts on a side of its own and then helps with the other; one thread alone
  // scans the earlier side, then the later.
  if (scratch.size() < worker_count(threads, 2))
    scratch.resize(worker_count(threads, 2), ScanScratch{start, {}, 0});
  run_parallel(2, threads, [&](std::size_t own, unsigned worker) {
    for (std::size_t k = 0; k < 2; ++k)
      share_side(probe, script, piece, sides[(own + k) % 2], scratch[worker]);
  });
  for (const SharedSide& side : sides)
    set_side(room, side.later, side.reach, side.failed.load() - 1, window);
  for (ScanScratch& s : scratch) frames += std::exchange(s.frames, 0);
  return window;
}

}  // namespace ritmo
