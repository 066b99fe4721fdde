/*
 * Sums up a world after a frame and decides whether the run goes on. scan_world gathers facts
 * about the live instances, and judge_frame weighs them together with the world's own fault, quit
 * and event state. Both must get the same world in the same frame, since the scan points at its
 * instances instead of copying them. Touching the level end only makes a win possible: a copy of
 * the world is stepped once more to see whether the room starts again.
 */
#include "solver/level_watch.h"

#include <algorithm>

#include "kinds/groups.h"
#include "kinds/roles.h"
#include "rhythm/rhythm.h"
#include "solver/hash_mix.h"
#include "triggers/portals.h"

namespace ritmo {
namespace {

struct WatchedKinds {
  KindSet forms, finishing_forms, receptors, start_markers, level_end, all;
};

// Built once, on the first call, and shared by later scans; `all` joins the other sets so that a
// single visit meets every kind of interest.
const WatchedKinds& watched() {
  static const WatchedKinds kinds = [] {
    WatchedKinds k;
    k.forms = kind_set(kForms);
    // The fast arrow passes through the level end.
    k.finishing_forms = k.forms;
    k.finishing_forms.reset(id(role::fast_arrow));
    for (const Receptor& r : kReceptors)
      for (Kind kind : {r.inactive, r.ready, r.pressed}) k.receptors.set(id(kind));
    for (const StartMarker& m : kStartMarkers) k.start_markers.set(id(m.marker));
    k.level_end.set(id(Kind::NEXT_LEVEL_FINAL));
    k.all = k.forms | k.receptors | k.start_markers | k.level_end;
    k.all.set(id(Kind::O_MUERTE_01));
    k.all.set(id(Kind::change_teleport));
    return k;
  }();
  return kinds;
}

bool room_started(const World& w) {
  return std::any_of(w.events().begin(), w.events().end(),
                     [](const Event& e) { return e.type == EventType::RoomStart; });
}

// The level end asks for a restart of this room in the frame it is touched; the restart itself
// starts the next frame.
bool restarts_next_frame(const World& w) {
  // The step is made on a copy so that the judged world stays in its frame. judge_frame asks for
  // it only once an overlap is found.
  World next = w;
  next.step(FrameInput{}, /*draw=*/false);
  if (!next.fault().empty()) return false;
  return std::any_of(next.events().begin(), next.events().end(), [&](const Event& e) {
    return e.type == EventType::RoomStart && e.room == w.room_name();
  });
}

}  // namespace

std::string_view verdict_text(Verdict v) {
  switch (v) {
    case Verdict::Running:
      return "still running";
    case Verdict::Beaten:
      return "beaten";
    case Verdict::Died:
      return "died";
    case Verdict::RoomStarted:
      return "the level restarted or the room changed";
    case Verdict::Quit:
      return "the game quit";
    case Verdict::Faulted:
      return "the world faulted";
    case Verdict::NoLevelEnd:
      return "no level end is left";
    case Verdict::AvatarGone:
      return "the avatar is gone for good";
    case Verdict::OutOfTime:
      return "ran out of time";
  }
  return "unknown";
}

WorldScan scan_world(const World& w) {
  const WatchedKinds& kinds = watched();
  WorldScan scan;
  bool token = false, marker = false;
  std::size_t level_ends = 0;
  std::uint64_t receptors = 0;
  w.visit(kinds.all, [&](const Instance& in) {
    if (kinds.forms.test(in.kind)) {
      if (!scan.avatar) scan.avatar = &in;
    } else if (in.kind == id(Kind::O_MUERTE_01)) {
      scan.dead = true;
    } else if (in.kind == id(Kind::NEXT_LEVEL_FINAL)) {
      if (!scan.level_end) scan.level_end = &in;
      ++level_ends;
    } else if (in.kind == id(Kind::change_teleport)) {
      token = true;
    } else if (kinds.start_markers.test(in.kind)) {
      marker = true;
    } else if (kinds.receptors.test(in.kind)) {
      // Order matters to this running hash, and a receptor that turns from ready to pressed feeds
      // in a different kind.
      receptors = hash_mix(receptors, static_cast<std::uint64_t>(in.kind));
    }
  });
  scan.can_respawn = token && marker;
  scan.receptors = receptors;
  // Without both parties, or with a form that the level end ignores, at_level_end stays false and
  // no boxes are compared.
  if (!scan.avatar || !scan.level_end || !kinds.finishing_forms.test(scan.avatar->kind))
    return scan;
  const Box me = w.box_of(*scan.avatar);
  // A lone level end is the one already found, which saves a second visit. With several,
  // overlapping any of them counts.
  if (level_ends == 1) {
    scan.at_level_end = w.box_of(*scan.level_end).overlaps(me);
    return scan;
  }
  w.visit(kinds.level_end, [&](const Instance& in) {
    if (w.box_of(in).overlaps(me)) scan.at_level_end = true;
  });
  return scan;
}

// The order of the tests decides when several hold: a dead avatar on the level end has died, while
// a win in the very last frame allowed comes before the frame limit and counts as beaten.
Verdict judge_frame(const World& w, const WorldScan& scan, std::uint64_t frame_limit) {
  if (!w.fault().empty()) return Verdict::Faulted;
  if (w.quitting()) return Verdict::Quit;
  if (w.frame() > 1 && room_started(w)) return Verdict::RoomStarted;
  if (scan.dead) return Verdict::Died;
  // An overlap that brings no restart is no failure; the later tests still apply and the run may
  // go on.
  if (scan.at_level_end && restarts_next_frame(w)) return Verdict::Beaten;
  if (!scan.level_end) return Verdict::NoLevelEnd;
  if (!scan.avatar && !scan.can_respawn) return Verdict::AvatarGone;
  if (w.frame() >= frame_limit) return Verdict::OutOfTime;
  return Verdict::Running;
}

}  // namespace ritmo
