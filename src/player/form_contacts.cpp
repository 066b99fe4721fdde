/*
 * Turns the reaction columns of kFormContacts into contact handlers. At registration, handler_for
 * maps a cell to a handler and react binds it to the kinds in that column's group. When a contact
 * happens, land and thrown look up the form's current kind, so one function serves several forms.
 */
#include "player/form_contacts.h"

#include "kinds/kind_table.h"
#include "player/form_actions.h"
#include "player/form_table.h"
#include "player/pulled_forms.h"

namespace ritmo {
namespace {

void land(World& w, InstanceId self, InstanceId) {
  landing_move(w, self);
  // The fast arrow and the cloud land too but have no pulled row, so f is null and their image
  // stays.
  if (const PulledForm* f = find_row(kPulledForms, &PulledForm::form, w.at(self).kind);
      f && f->landing_image)
    w.at(self).show(id(*f->landing_image));
}

void killed(World& w, InstanceId self, InstanceId) {
  die(w, self);
}

void thrown(World& w, InstanceId self, InstanceId pad) {
  // A form whose pads cell is Reaction::Pad needs a row in kPulledForms, where pad_speed looks it
  // up.
  w.at(self).set_vspeed(pad_speed(w.at(self).kind, static_cast<Kind>(w.at(pad).kind)));
}

void leave(World& w, InstanceId self, InstanceId) {
  w.destroy(self);
}

ContactHandler handler_for(Reaction r) {
  switch (r) {
    case Reaction::None:
      return nullptr;
    case Reaction::Land:
      return land;
    case Reaction::Die:
      return killed;
    case Reaction::Pad:
      return thrown;
  }
  return nullptr;
}

template <std::size_t N>
void react(Ruleset& rules, Kind form, const std::array<Kind, N>& kinds, Reaction r) {
  // Reaction::None gives a null handler, so nothing is bound.
  if (ContactHandler h = handler_for(r))
    for (Kind k : kinds) rules.on_contact(id(form), id(k), h);
}

}  // namespace

void register_form_contacts(Ruleset& rules) {
  for (const FormContacts& c : kFormContacts) {
    react(rules, c.form, kGround, c.ground);
    react(rules, c.form, kWalls, c.walls);
    react(rules, c.form, kHazards, c.hazards);
    react(rules, c.form, std::array{kLowSpike}, c.low_spike);
    react(rules, c.form, std::array{kAirHazard}, c.air_hazard);
    react(rules, c.form, kPads, c.pads);
    rules.on_contact(id(c.form), id(kExit), leave);
  }
}

}  // namespace ritmo
