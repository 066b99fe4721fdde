#include "solver/rhythm_keys.h"

#include <array>
#include <vector>

#include "kinds/kinds.h"
#include "kinds/roles.h"
#include "rhythm/rhythm.h"

namespace ritmo {
namespace {

// Where an instance's shape will be after the next motion step.
Box after_motion(const World& w, const Instance& in) {
  double h = in.hspeed, v = in.vspeed;
  if (in.gravity != 0) {
    const Heading g = heading(in.gravity_direction);
    h += g.dx * in.gravity;
    v += g.dy * in.gravity;
  }
  return w.box_of(in).moved(h, v);
}

struct Lane {
  std::vector<Box> ready;  // the ready receptors of one direction
  bool note = false, bomb = false;
};
using Lanes = std::array<Lane, kReceptors.size()>;

// The ready receptors of each direction whose key is up, so that it can press; false when
// there is none.
bool ready_lanes(const World& w, HeldKeys before, Lanes& lanes) {
  static const KindSet ready = [] {
    KindSet k;
    for (const Receptor& r : kReceptors) k.set(id(r.ready));
    return k;
  }();
  bool any_ready = false;
  w.visit(ready, [&](const Instance& in) {
    for (std::size_t d = 0; d < kReceptors.size(); ++d) {
      // A key still down must come up before it can press again.
      if (in.kind != id(kReceptors[d].ready) || before.held(kReceptors[d].key)) continue;
      lanes[d].ready.push_back(w.box_of(in));
      any_ready = true;
    }
  });
  return any_ready;
}

// Marks the lanes that a note or a bomb will overlap after the next motion step.
void mark_arrivals(const World& w, Lanes& lanes) {
  static const KindSet falling = [] {
    KindSet k;
    k.set(id(role::note));
    k.set(id(role::bomb));
    return k;
  }();
  w.visit(falling, [&](const Instance& in) {
    const bool note = in.kind == id(role::note);
    const Box box = after_motion(w, in);
    for (Lane& lane : lanes)
      for (const Box& receptor : lane.ready)
        if (receptor.overlaps(box)) (note ? lane.note : lane.bomb) = true;
  });
}

}  // namespace

HeldKeys rhythm_keys(const World& w, HeldKeys before) {
  HeldKeys next = before;
  for (const Receptor& r : kReceptors) next.set(r.key, false);  // last frame's presses end now
  Lanes lanes;
  if (!ready_lanes(w, before, lanes)) return next;
  mark_arrivals(w, lanes);
  for (std::size_t d = 0; d < kReceptors.size(); ++d)
    if (lanes[d].note && !lanes[d].bomb) next.set(kReceptors[d].key, true);
  return next;
}

}  // namespace ritmo
