/*
 * Moves the forms that have a row in kPulledForms. Each step refreshes the pull, caps the fall and
 * leaves the trail, while the control makes a form jump, change speed or turn into another.
 * Handlers look up the row by current kind, so a turned form follows its new row from the next
 * event.
 */
#include "player/pulled_forms.h"

#include "kinds/kind_table.h"
#include "player/form_actions.h"
#include "player/form_table.h"

namespace ritmo {
namespace {

// Ground test, cap, trail. The test always looks below, also for the forms pulled upward.
void pulled_step(World& w, InstanceId self) {
  Instance& me = w.at(self);
  const PulledForm& f = row_for(kPulledForms, &PulledForm::form, me.kind);
  me.gravity = w.place_free(self, 0, 1) ? f.pull : 0;
  me.gravity_direction = f.pull_direction;
  // Limits downward speed alone: NORMAL at 23.5 is cut to 20, but a springboard's -30 passes.
  if (me.vspeed > f.cap) me.set_vspeed(f.cap);
  if (f.trail) leave_trail(w, self, *f.trail);
}

void pulled_held(World& w, InstanceId self) {
  const PulledForm& f = row_for(kPulledForms, &PulledForm::form, w.at(self).kind);
  const bool touching = f.jump_from == JumpFrom::Floor     ? !w.place_free(self, 0, 1)
                        : f.jump_from == JumpFrom::Ceiling ? !w.place_free(self, 0, -1)
                                                           : false;
  // Tested on every held frame, so keeping the control down jumps again at the next landing.
  if (touching) w.at(self).set_vspeed(f.jump_speed);
}

void pulled_pressed(World& w, InstanceId self) {
  Instance& me = w.at(self);
  const PulledForm& f = row_for(kPulledForms, &PulledForm::form, me.kind);
  if (f.press_image) me.show(id(*f.press_image));
  if (f.press_speed) me.set_vspeed(*f.press_speed);
  // Turning comes last, since the row belongs to the old kind: GRAVITY_READY_1 gets -1, then
  // becomes GRAVITY_READY_2.
  if (f.press_turns_into) w.turn_into(self, id(*f.press_turns_into));
}

}  // namespace

void register_pulled_forms(Ruleset& rules) {
  for (const PulledForm& f : kPulledForms) {
    KindDef& def = rules.kind(id(f.form));
    def.on_step = pulled_step;
    if (f.jump_from != JumpFrom::Nowhere) bind_control(def, Edge::Held, pulled_held);
    if (f.press_image || f.press_speed || f.press_turns_into)
      bind_control(def, Edge::Pressed, pulled_pressed);
  }
}

double pad_speed(KindId form, Kind pad) {
  const PulledForm& f = row_for(kPulledForms, &PulledForm::form, form);
  // Any pad other than O_SALTO_01 counts as a drop pad.
  return pad == Kind::O_SALTO_01 ? f.springboard : f.drop_pad;
}

}  // namespace ritmo
