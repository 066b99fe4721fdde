#include "playfield/speed_triggers.h"

#include "kinds/kind_table.h"
#include "kinds/roles.h"
#include "kinds/scrolling.h"
#include "runtime/world.h"

namespace ritmo {
namespace {

// Gives the trigger's velocity to every member of its set, itself included; the whole previous
// velocity goes, position and gravity stay.
void reaim(World& w, InstanceId self, InstanceId) {
  static const KindSet scrolling = kind_set(kScrolling);
  static const KindSet scrolling_and_wandering_colour = [] {
    KindSet s = kind_set(kScrolling);
    s.set(id(role::wandering_colour));
    return s;
  }();
  const SpeedTrigger& t = row_for(kSpeedTriggers, &SpeedTrigger::kind, w.at(self).kind);
  w.for_each(t.also_reaims_wandering_colour ? scrolling_and_wandering_colour : scrolling,
             [&t](Instance& in) { in.set_motion(t.direction, t.speed); });
}

void reverse_trigger_created(World& w, InstanceId self) {
  scroll_with_level(w, self);
  w.for_each(id(role::blade_halo), [&w](Instance& in) { w.destroy(in.id); });
}

void turn_right(World& w, InstanceId self, InstanceId) {
  w.at(self).set_motion(kRightward, kBaseScrollSpeed);
}
void turn_left(World& w, InstanceId self, InstanceId) {
  w.at(self).set_motion(kLeftward, kBaseScrollSpeed);
}

}  // namespace

void register_speed_triggers(Ruleset& rules) {
  for (const SpeedTrigger& t : kSpeedTriggers)
    for (Kind form : kForms) rules.on_contact(id(t.kind), id(form), reaim);
  rules.kind(id(role::reverse_trigger)).on_create = reverse_trigger_created;

  // The wandering colour scrolls at the base speed by its own rules; only the reverse trigger
  // re-aims it.
  rules.kind(id(role::wandering_colour)).on_create = scroll_with_level;
  rules.on_contact(id(role::wandering_colour), id(Kind::O_TURN_RIGHT_01), turn_right);
  rules.on_contact(id(role::wandering_colour), id(Kind::O_TURN_LEFT_01), turn_left);
}

}  // namespace ritmo
