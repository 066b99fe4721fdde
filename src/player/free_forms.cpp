/*
 * Drives the forms whose motion depends on the control alone. Held input sets the motion for the
 * frame and the end step puts back the released one, so the control must be held again each frame
 * to keep its effect. The step handlers just leave the trail. The arrows share their handlers,
 * which pick the row by the instance's current kind.
 */
#include "player/free_forms.h"

#include "kinds/kind_table.h"
#include "player/form_actions.h"
#include "player/form_table.h"

namespace ritmo {
namespace {

void cloud_step(World& w, InstanceId self) {
  leave_trail(w, self, kCloud.trail);
}
void cloud_held(World& w, InstanceId self) {
  w.at(self).set_gravity(kCloud.pull, kUpward);
}
// Ready for the next frame: down unless the control is held again.
void cloud_end(World& w, InstanceId self) {
  w.at(self).set_gravity(kCloud.pull, kDownward);
}

void arrow_step(World& w, InstanceId self) {
  leave_trail(w, self, row_for(kArrowForms, &ArrowForm::form, w.at(self).kind).trail);
}
void arrow_held(World& w, InstanceId self) {
  Instance& me = w.at(self);
  const ArrowForm& f = row_for(kArrowForms, &ArrowForm::form, me.kind);
  // Running twice, for key and mouse together, changes nothing, since the velocity is replaced:
  // the reversed arrow gets 10 downward either way.
  me.set_motion(f.held_direction, f.speed);
  me.show(id(f.held_image));
}
void arrow_released(World& w, InstanceId self) {
  Instance& me = w.at(self);
  // Just the image changes here; arrow_end sets the released motion every frame.
  me.show(id(row_for(kArrowForms, &ArrowForm::form, me.kind).released_image));
}
// The whole velocity, horizontal speed included, so that an arrow never drifts sideways.
void arrow_end(World& w, InstanceId self) {
  Instance& me = w.at(self);
  const ArrowForm& f = row_for(kArrowForms, &ArrowForm::form, me.kind);
  me.set_motion(f.released_direction, f.speed);
}

}  // namespace

void register_cloud(Ruleset& rules) {
  KindDef& def = rules.kind(id(kCloud.form));
  def.on_step = cloud_step;
  def.on_end_step = cloud_end;
  bind_control(def, Edge::Held, cloud_held);
}

void register_arrows(Ruleset& rules) {
  for (const ArrowForm& f : kArrowForms) {
    KindDef& def = rules.kind(id(f.form));
    def.on_step = arrow_step;
    def.on_end_step = arrow_end;
    bind_control(def, Edge::Held, arrow_held);
    bind_control(def, Edge::Released, arrow_released);
  }
}

}  // namespace ritmo
