/*
 * Binds what happens when a run ends. The dead avatar is stopped each frame, sheds one piece of
 * debris per frame and restarts the room when the world's counter reaches kDeathFrames. Other
 * kinds here restart the room on contact or from their own step. The handlers take effect through
 * register_death, which attaches them to their kinds.
 */
#include "player/death.h"

#include "kinds/groups.h"
#include "kinds/kinds.h"
#include "kinds/roles.h"
#include "runtime/world.h"

namespace ritmo {
namespace {

// The dead avatar stops every frame and so drifts by exactly the gravity it kept from its form.
void death_step(World& w, InstanceId self) {
  Instance& me = w.at(self);
  me.stop();
  w.reloj += 1;
  // Equality, so the advert and the restart are requested on the frame where the count goes from
  // 39 to 40, not on later ones.
  if (w.reloj == kDeathFrames) {
    w.request_advert();
    w.restart_room();
  }
  w.create(id(role::death_debris), me.x(), me.y());
}

void throw_debris(World& w, InstanceId self) {
  Instance& d = w.at(self);
  // The draws add to the speed the debris already has: from rest, a draw of 4 gives -4, which is
  // upward.
  d.set_vspeed(d.vspeed - w.random().real(0, 10));
  d.set_hspeed(d.hspeed + w.random().real(-5, 5));
}

void restart(World& w, InstanceId, InstanceId) {
  w.restart_room();
}

void chase(World& w, InstanceId self) {
  w.at(self).set_motion(kLeftward, kBaseScrollSpeed);
}

void chase_caught_up(World& w, InstanceId, InstanceId) {
  w.request_advert();
  w.restart_room();
}

void arm_restart(World& w, InstanceId self) {
  w.at(self).timer = 3;
}

void restart_then_chase(World& w, InstanceId self) {
  w.restart_room();
  chase(w, self);
}

void restart_on_timer(World& w, InstanceId) {
  w.restart_room();
}

void remove_toucher(World& w, InstanceId, InstanceId other) {
  w.destroy(other);
}

}  // namespace

void register_death(Ruleset& rules) {
  rules.kind(id(Kind::O_MUERTE_01)).on_step = death_step;
  rules.on_contact(id(Kind::O_MUERTE_01), id(Kind::reinicio), restart);
  rules.kind(id(role::death_debris)).on_create = throw_debris;

  rules.kind(id(Kind::O_MUERTE_02)).on_step = chase;
  rules.on_contact(id(Kind::O_MUERTE_02), id(Kind::reinicio), chase_caught_up);

  KindDef& restarter = rules.kind(id(role::instant_restart));
  restarter.on_create = arm_restart;
  restarter.on_step = restart_then_chase;
  restarter.on_timer = restart_on_timer;

  rules.on_contact(id(role::black_hole), id(Kind::O_MUERTE_01), remove_toucher);
  rules.on_contact(id(role::black_hole), id(Kind::NORMAL), remove_toucher);
}

}  // namespace ritmo
