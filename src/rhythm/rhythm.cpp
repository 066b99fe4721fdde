#include "rhythm/rhythm.h"

#include "kinds/groups.h"
#include "kinds/kind_table.h"
#include "kinds/roles.h"
#include "runtime/world.h"

namespace ritmo {
namespace {

void press(World& w, InstanceId self) {
  w.turn_into(self, id(row_for(kReceptors, &Receptor::ready, w.at(self).kind).pressed));
}
void ready_again(World& w, InstanceId self) {
  w.turn_into(self, id(row_for(kReceptors, &Receptor::pressed, w.at(self).kind).ready));
}
// A key tapped between two frames presses the ready receptor, which then takes no more input
// that frame: it turns back once the frame's contacts have seen it pressed, as the key is up.
void after_tap(World& w, InstanceId self) {
  const Receptor& r = row_for(kReceptors, &Receptor::pressed, w.at(self).kind);
  if (w.input()[r.key].tapped) w.turn_into(self, id(r.ready));
}
void consume(World& w, InstanceId self, InstanceId note) {
  w.destroy(note);
  ready_again(w, self);
}

void restart(World& w, InstanceId, InstanceId) {
  w.restart_room();
}
void note_clicked(World& w, InstanceId self) {
  w.destroy(self);
}

// Every receptor of one state turns into the same direction's receptor of another state.
void turn_receptors(World& w, Kind Receptor::*from, Kind Receptor::*to) {
  for (const Receptor& r : kReceptors) {
    const KindId target = id(r.*to);
    w.for_each(id(r.*from), [&w, target](Instance& in) { w.turn_into(in.id, target); });
  }
}

void activate(World& w, InstanceId self, InstanceId avatar) {
  w.destroy(self);
  w.destroy(avatar);
  turn_receptors(w, &Receptor::inactive, &Receptor::ready);
}

void deactivate(World& w, InstanceId self, InstanceId) {
  w.destroy(self);
  turn_receptors(w, &Receptor::ready, &Receptor::inactive);
  turn_receptors(w, &Receptor::pressed, &Receptor::inactive);
}

}  // namespace

void register_rhythm(Ruleset& rules) {
  for (const Receptor& r : kReceptors) {
    rules.kind(id(r.ready)).inputs.push_back({r.key, Edge::Pressed, false, press});
    rules.kind(id(r.pressed)).inputs.push_back({r.key, Edge::Released, false, ready_again});
    rules.kind(id(r.pressed)).on_end_step = after_tap;
    rules.on_contact(id(r.pressed), id(role::note), consume);
    rules.on_contact(id(role::bomb), id(r.pressed), restart);
  }
  rules.on_contact(id(role::note), id(Kind::reinicio), restart);
  rules.kind(id(role::note)).inputs.push_back({Button::Mouse, Edge::Held, true, note_clicked});
  for (Kind form : kForms) {
    rules.on_contact(id(role::rhythm_on), id(form), activate);
    rules.on_contact(id(role::rhythm_off), id(form), deactivate);
  }
}

}  // namespace ritmo
