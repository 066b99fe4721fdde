/*
 * Carries out the small moves that the form handlers call, acting on one instance through the
 * world.
 */
#include "player/form_actions.h"

#include "kinds/kind_table.h"
#include "player/form_table.h"

namespace ritmo {

void bind_control(KindDef& form, Edge edge, Handler handler) {
  form.inputs.push_back({Button::Up, edge, false, handler});
  form.inputs.push_back({Button::Mouse, edge, false, handler});
}

void leave_trail(World& w, InstanceId form, Kind trail) {
  const Instance& me = w.at(form);
  const InstanceId particle = w.create(id(trail), me.x(), me.y());
  w.at(particle).set_motion(kLeftward, row_for(kTrails, &TrailKind::kind, trail).speed);
}

void landing_move(World& w, InstanceId form) {
  // The direction is read before the vertical speed is zeroed, because the falling or rising part
  // is what leads to the surface.
  w.move_to_contact(form, w.at(form).direction(), kLandingReach);
  w.at(form).set_vspeed(0);
}

void die(World& w, InstanceId form) {
  w.turn_into(form, id(Kind::O_MUERTE_01));
}

bool is(const World& w, InstanceId id_, Kind k) {
  return w.at(id_).kind == id(k);
}

}  // namespace ritmo
