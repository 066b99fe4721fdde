#include "solver/level_report.h"

#include <algorithm>
#include <array>
#include <utility>

#include "kinds/groups.h"
#include "rhythm/rhythm.h"
#include "solver/key_pieces.h"
#include "solver/replay.h"
#include "solver/script_probe.h"
#include "solver/worker_pool.h"

namespace ritmo {
namespace {

// What a deadly instance ends a run by touching: the avatar (alive or just dead), and for the
// rhythm section the level controller that a missed note reaches and the receptors a bomb
// punishes.
const KindSet& victim_kinds() {
  static const KindSet kinds = [] {
    KindSet k = kind_set(kForms);
    k.set(id(Kind::O_MUERTE_01));
    k.set(id(Kind::reinicio));
    for (const Receptor& r : kReceptors)
      for (Kind kind : {r.inactive, r.ready, r.pressed}) k.set(id(kind));
    return k;
  }();
  return kinds;
}

std::optional<InstanceId> deadly_touching(const World& w) {
  std::vector<Box> victims;
  w.visit(victim_kinds(), [&](const Instance& in) { victims.push_back(w.box_of(in)); });
  std::optional<InstanceId> found;
  w.visit(deadly_kinds(), [&](const Instance& in) {
    const Box box = w.box_of(in);
    if (found) return;
    if (std::any_of(victims.begin(), victims.end(), [&](const Box& v) { return v.overlaps(box); }))
      found = in.id;
  });
  return found;
}

// How a run without one piece ended: in which frame, and by which deadly instance when one can
// be told (one that touched the avatar as it died, or the controller or a receptor just before
// the restart).
struct FailedRun {
  std::uint64_t end = 0;
  std::optional<InstanceId> killer;
};

// The run is played in `world`, a world to reuse.
FailedRun run_to_failure(const World& first, const KeyScript& variant, std::uint64_t frame_limit,
                         World& world, std::uint64_t& frames) {
  // Played twice rather than copied every frame: the second time stops a frame short, to see
  // what had reached the controller before a restart.
  const auto play = [&](std::optional<std::uint64_t> stop) {
    world = first;
    ScriptCursor cursor(variant, world.frame(), keys_down_after(variant, world.frame()));
    Verdict verdict = Verdict::Running;
    while (verdict == Verdict::Running && (!stop || world.frame() < *stop)) {
      world.step(cursor.next(world.frame() + 1), /*draw=*/false);
      ++frames;
      verdict = judge_frame(world, scan_world(world), frame_limit);
    }
    return verdict;
  };
  const Verdict verdict = play(std::nullopt);
  const std::uint64_t end = world.frame();
  FailedRun failed{end, std::nullopt};
  if (verdict == Verdict::Died) failed.killer = deadly_touching(world);
  // After a restart the room is new: what reached the controller is in the frame before.
  if (!failed.killer && end > first.frame() + 1) {
    play(end - 1);
    failed.killer = deadly_touching(world);
  }
  // An instance made after the runs parted may be another one in the script's own run.
  if (failed.killer && !first.exists(*failed.killer)) failed.killer.reset();
  return failed;
}

// How many frames the scenery takes, at the speeds of the script's run, to come from the view's
// right edge to the avatar and reach it in frame `end`.
std::uint64_t scroll_frames(const RunTrace& trace, std::uint64_t press, std::uint64_t end,
                            const ViewSize& view) {
  const std::uint64_t last = std::min<std::uint64_t>(end, trace.scroll_speed.size() - 1);
  const double distance = view.width - trace.avatar_x[std::min(press, last)];
  double travelled = 0;
  std::uint64_t frames = 0;
  for (std::uint64_t f = last; f > 0 && travelled < distance; --f, ++frames)
    travelled += trace.scroll_speed[f];
  return frames;
}

SeenInput seen_input(const KeyEvent& press, const FailedRun& failed, const RunTrace& trace,
                     const ViewSize& view) {
  SeenInput seen{press.frame, press.key, 0, false};
  const auto sighted =
      failed.killer ? trace.first_in_view.find(*failed.killer) : trace.first_in_view.end();
  if (sighted != trace.first_in_view.end()) {
    seen.seen = static_cast<std::int64_t>(press.frame) - static_cast<std::int64_t>(sighted->second);
    return seen;
  }
  // No deadly instance touched: a wall, a floor's edge, a gap. The scenery that kills came in
  // from the right edge at the run's speed, however it looks.
  seen.by_scroll = true;
  seen.seen = static_cast<std::int64_t>(scroll_frames(trace, press.frame, failed.end, view)) -
              static_cast<std::int64_t>(failed.end - press.frame);
  return seen;
}

// From the script's world before frame `from`, every key let go and Up held alone.
// Played in `world`, a world to reuse.
std::uint64_t hold_survives(const ScriptProbe& probe, const KeyScript& script, std::uint64_t from,
                            std::uint64_t frame_limit, World& world, std::uint64_t& frames) {
  probe.world_after(from - 1, world, frames);
  const HeldKeys held = keys_down_after(script, from - 1);
  HeldKeys up;
  up.set(Button::Up, true);
  KeyScript hold;
  append_changes(held, up, from, hold);
  ScriptCursor cursor(hold, from - 1, held);
  std::uint64_t survived = 0;
  while (survived < kHoldCap) {
    world.step(cursor.next(world.frame() + 1), /*draw=*/false);
    ++frames;
    const Verdict verdict = judge_frame(world, scan_world(world), frame_limit);
    if (verdict != Verdict::Running && verdict != Verdict::Beaten) break;
    ++survived;
    if (verdict == Verdict::Beaten) break;
  }
  return survived;
}

bool press_within(const std::vector<std::uint64_t>& presses, std::uint64_t from, std::uint64_t to) {
  const auto it = std::lower_bound(presses.begin(), presses.end(), from);
  return it != presses.end() && *it < to;
}

std::optional<HoldThrough> longest_hold(const World& start, const ScriptProbe& probe,
                                        const KeyScript& script,
                                        const std::vector<std::uint64_t>& presses,
                                        std::uint64_t length, const ReportOptions& options,
                                        std::uint64_t& frames) {
  std::vector<std::uint64_t> starts;
  for (std::uint64_t s = kHoldEvery; s < length; s += kHoldEvery) starts.push_back(s);
  const unsigned workers = worker_count(options.threads, starts.size());
  std::vector<std::uint64_t> survived(starts.size()), worker_frames(workers);
  std::vector<World> scratch(workers, start);
  run_parallel(starts.size(), options.threads, [&](std::size_t job, unsigned worker) {
    survived[job] = hold_survives(probe, script, starts[job], options.frame_limit, scratch[worker],
                                  worker_frames[worker]);
  });
  for (std::uint64_t f : worker_frames) frames += f;
  std::optional<HoldThrough> longest;
  for (std::size_t i = 0; i < starts.size(); ++i) {
    if (!press_within(presses, starts[i], starts[i] + survived[i])) continue;
    if (!longest || survived[i] > longest->survived) longest = HoldThrough{starts[i], survived[i]};
  }
  return longest;
}

LeadIn lead_in(const World& start, std::uint64_t frame_limit) {
  const ReplayResult run = replay(start, {}, std::min(frame_limit, start.frame() + kLeadInFrames));
  LeadIn result;
  result.beaten = run.verdict == Verdict::Beaten;
  if (run.verdict != Verdict::Beaten && run.verdict != Verdict::OutOfTime) result.death = run.frame;
  return result;
}

// Which pieces the level needs, and for each how long before its press the player saw it
// coming; only the ones seen too late are kept.
void find_late_pieces(const World& start, const ScriptProbe& probe, const KeyScript& script,
                      const RunTrace& trace, const ReportOptions& options, LevelReport& report,
                      std::uint64_t& frames) {
  const std::vector<KeyPiece> pieces = pieces_of(script);
  std::vector<std::optional<SeenInput>> seen(pieces.size());
  const unsigned workers = worker_count(options.threads, pieces.size());
  // Each worker's worlds to reuse: the variant's run, the script's world where they part, and
  // the run to its failure.
  std::vector<std::array<World, 3>> scratch(workers, {start, start, start});
  std::vector<std::uint64_t> worker_frames(workers);
  run_parallel(pieces.size(), options.threads, [&](std::size_t i, unsigned worker) {
    const KeyEvent& press = script[pieces[i].press];
    const KeyScript rest = without_piece(script, pieces[i]);
    std::uint64_t& counted = worker_frames[worker];
    auto& [variant, parting, failing] = scratch[worker];
    if (probe.variant_beats(rest, press.frame, last_frame_of(script, pieces[i]), variant, counted))
      return;
    probe.world_after(press.frame - 1, parting, counted);
    const FailedRun failed = run_to_failure(parting, rest, options.frame_limit, failing, counted);
    seen[i] = seen_input(press, failed, trace, options.view);
  });
  for (std::uint64_t f : worker_frames) frames += f;
  for (const std::optional<SeenInput>& s : seen) {
    if (!s) continue;
    ++report.required;
    if (s->seen < kSeenFrames) report.seen_late.push_back(*s);
  }
}

}  // namespace

std::optional<LevelReport> level_report(const World& start, const KeyScript& script,
                                        std::uint64_t beaten_frame, const ReportOptions& options) {
  const ScriptProbe probe(start, script, options.frame_limit);
  return level_report(start, probe,
                      timing_windows(probe, start, script, beaten_frame, options.threads), options);
}

std::optional<LevelReport> level_report(const World& start, const ScriptProbe& probe,
                                        const WindowReport& windows, const ReportOptions& options) {
  const KeyScript& script = probe.script();
  const std::uint64_t beaten_frame = probe.end_frame();
  LevelReport report;
  report.windows = windows;
  if (!report.windows.beats) return std::nullopt;
  report.length = beaten_frame;
  report.difficulty = options.difficulty;

  std::vector<std::uint64_t> presses, widths;
  for (const PieceWindow& w : report.windows.pieces) {
    presses.push_back(w.press);
    widths.push_back(w.width());
  }
  report.most_presses_in_stretch = most_in_span(presses, kStretchFrames).count;
  report.mean_presses_in_stretch = static_cast<double>(presses.size()) *
                                   static_cast<double>(kStretchFrames) /
                                   static_cast<double>(beaten_frame);
  report.median_window = median_of(widths);
  if (options.tempo) report.on_beat = on_beat(presses, *options.tempo, beaten_frame);
  report.hardest = hardest_stretch(presses, widths, beaten_frame);

  std::uint64_t frames = 0;
  const RunTrace trace = trace_run(start, script, beaten_frame, options.view);
  const Busiest flashes = most_in_span(colour_changes(trace.fill), kSecondFrames);
  report.most_colour_changes = flashes.count;
  report.colour_changes_from = flashes.first;
  report.lead_in = lead_in(start, options.frame_limit);

  report.longest_hold = longest_hold(start, probe, script, presses, beaten_frame, options, frames);
  find_late_pieces(start, probe, script, trace, options, report, frames);
  report.windows.frames_simulated += frames + probe.frames() + beaten_frame;
  return report;
}

}  // namespace ritmo
