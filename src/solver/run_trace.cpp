/*
 * Replays a script on a copy of the start world, sampling it once before the first step and once
 * after each step, so index i of the three vectors is the world i frames after the start. Scroll
 * speed is the level end's movement between two neighbouring samples.
 */
#include "solver/run_trace.h"

#include <cmath>
#include <optional>

#include "kinds/groups.h"
#include "solver/level_watch.h"

namespace ritmo {
namespace {

void record_frame(const World& w, const Box& view, const WorldScan& scan, RunTrace& trace) {
  trace.fill.push_back(w.look().background_color);
  const double last_x = trace.avatar_x.empty() ? 0 : trace.avatar_x.back();
  // Until an avatar is first seen this is 0, and the vector still grows by one each frame.
  trace.avatar_x.push_back(scan.avatar ? w.box_of(*scan.avatar).left : last_x);
  w.visit(deadly_kinds(), [&](const Instance& in) {
    // An id already present keeps its earlier frame, since try_emplace does not overwrite.
    if (w.box_of(in).overlaps(view)) trace.first_in_view.try_emplace(in.id, w.frame());
  });
}

}  // namespace

const KindSet& deadly_kinds() {
  static const KindSet kinds = [] {
    KindSet k = kind_set(kHazards);
    k.set(id(kLowSpike));
    k.set(id(kAirHazard));
    k.set(id(role::note));
    return k;
  }();
  return kinds;
}

RunTrace trace_run(const World& start, const KeyScript& script, std::uint64_t end_frame,
                   ViewSize view) {
  const Box view_box{0, 0, view.width, view.height};
  RunTrace trace;
  World world = start;
  // Until the room has started there is no level end, and nothing scrolls.
  const auto level_end_x = [](const WorldScan& scan, const World& w) {
    return scan.level_end ? std::optional(w.box_of(*scan.level_end).left) : std::nullopt;
  };
  WorldScan scan = scan_world(world);
  std::optional<double> end_x = level_end_x(scan, world);
  record_frame(world, view_box, scan, trace);
  trace.scroll_speed.push_back(0);
  ScriptCursor cursor(script, world.frame(), keys_down_after(script, world.frame()));
  while (world.frame() < end_frame) {
    world.step(cursor.next(world.frame() + 1), /*draw=*/false);
    scan = scan_world(world);
    const std::optional<double> x = level_end_x(scan, world);
    // Both samples need a level end: the frame in which it appears counts 0, while a move from 900
    // to 894 gives 6.
    trace.scroll_speed.push_back(x && end_x ? std::abs(*x - *end_x) : 0.0);
    end_x = x;
    record_frame(world, view_box, scan, trace);
  }
  return trace;
}

}  // namespace ritmo
