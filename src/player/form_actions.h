// Mechanics that every form shares: the control, the trail, the landing move, dying and leaving.
#pragma once

#include "kinds/kinds.h"
#include "runtime/ruleset.h"
#include "runtime/world.h"

namespace ritmo {

// The control is the Up key and the left button anywhere; each gets its own binding, and the
// engine runs the keyboard's before the mouse's.
void bind_control(KindDef& form, Edge edge, Handler handler);

// One trail particle at the form's place, moving leftward at its kind's fixed speed.
void leave_trail(World& w, InstanceId form, Kind trail);

// After the put-back: moves pixel by pixel along the direction of motion, at most 12 pixels,
// up to the last place before a solid kind; then stops falling or rising.
void landing_move(World& w, InstanceId form);

void die(World& w, InstanceId form);

bool is(const World& w, InstanceId id, Kind k);

}  // namespace ritmo
