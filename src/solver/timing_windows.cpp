#include "solver/timing_windows.h"

#include <algorithm>
#include <array>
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

// What one thread keeps from one side's scan to the next.
struct ScanScratch {
  World world;
  // The runs of the last two variants of a side: the next variant stops once it meets the last
  // one, whose ending is known.
  std::array<VariantRun, 2> runs;
  std::uint64_t frames = 0;  // simulated by the thread's scans
};

// How many frames the piece can move towards one side, one frame at a time, with the level
// still beaten: the scan stops at the first frame that fails, or at `reach`.
std::uint64_t scan_side(const ScriptProbe& probe, const KeyScript& script, const KeyPiece& piece,
                        bool later, std::uint64_t reach, ScanScratch& scratch) {
  const std::uint64_t press = script[piece.press].frame, last = last_frame_of(script, piece);
  std::uint64_t shift = 0;
  for (; shift < reach; ++shift) {
    const std::uint64_t by = shift + 1;
    const KeyScript moved = with_piece_moved(
        script, piece, later ? static_cast<std::int64_t>(by) : -static_cast<std::int64_t>(by));
    // The variant differs from the script from its earliest moved event to its latest.
    const std::uint64_t first = later ? press : press - by, end = later ? last + by : last;
    const VariantRun* last_run = shift == 0 ? nullptr : &scratch.runs[(shift - 1) % 2];
    if (!probe.variant_beats(moved, first, end, scratch.world, scratch.frames, last_run,
                             &scratch.runs[shift % 2]))
      break;
  }
  return shift;
}

// The piece's window on one side: how far it moves, and whether it might move further.
void measure_side(const ScriptProbe& probe, const KeyScript& script, const KeyPiece& piece,
                  bool later, const Room& room, ScanScratch& scratch, PieceWindow& window) {
  const std::uint64_t reach =
      reach_of(room, script[piece.press].frame, last_frame_of(script, piece), later);
  const std::uint64_t shift = scan_side(probe, script, piece, later, reach, scratch);
  const bool bounded = later ? room.highest_is_neighbour : room.lowest_is_neighbour;
  const bool open = shift == reach && (reach == kMaxShift || bounded);
  (later ? window.later : window.earlier) = shift;
  (later ? window.later_open : window.earlier_open) = open;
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
                         unsigned threads) {
  const std::vector<KeyPiece> pieces = pieces_of(script);
  PieceWindow window = unmeasured(script, pieces[index]);
  const Room room = room_of(script, pieces, index, start.frame(), beaten_frame);
  std::vector<ScanScratch> scratch(worker_count(threads, 2), ScanScratch{start, {}, 0});
  run_parallel(2, threads, [&](std::size_t side, unsigned worker) {
    measure_side(probe, script, pieces[index], side == 1, room, scratch[worker], window);
  });
  for (const ScanScratch& s : scratch) frames += s.frames;
  return window;
}

}  // namespace ritmo
