/*
 * Connects contacts to what ends or leaves a level: completing it, restarting the room or going to
 * another room. The controller also zeroes `reloj` when created. The secret door and the trail
 * sweeper destroy the trail particles that touch them, and both share the global keys with the
 * controller.
 */
#include "triggers/level_end.h"

#include "kinds/groups.h"
#include "kinds/kinds.h"
#include "kinds/roles.h"
#include "runtime/world.h"

namespace ritmo {
namespace {

void restart(World& w, InstanceId, InstanceId) {
  w.restart_room();
}
void complete(World& w, InstanceId, InstanceId) {
  w.complete_level();
}
void reset_death_count(World& w, InstanceId) {
  w.reloj = 0;
}
void to_main_menu(World& w, InstanceId, InstanceId) {
  w.go_to("MENU_01");
}
void to_secret_room(World& w, InstanceId, InstanceId) {
  w.go_to("room9");
}
// Only the particle goes; the sweeper stays to meet the next one.
void sweep(World& w, InstanceId, InstanceId particle) {
  w.destroy(particle);
}

// The three keys act in every frame in which they are held.
void add_global_keys(KindDef& def) {
  def.inputs.push_back(
      {Button::Delete, Edge::Held, false, [](World& w, InstanceId) { w.restart_game(); }});
  def.inputs.push_back({Button::Ctrl, Edge::Held, false, [](World& w, InstanceId) { w.quit(); }});
  def.inputs.push_back(
      {Button::Backspace, Edge::Held, false, [](World& w, InstanceId) { w.go_to("MENU_01"); }});
}

}  // namespace

void register_level_end(Ruleset& rules) {
  // The fast arrow passes through the level end.
  for (Kind form : kForms)
    if (form != role::fast_arrow) rules.on_contact(id(Kind::NEXT_LEVEL_FINAL), id(form), complete);

  const KindId controller = id(Kind::reinicio);
  rules.kind(controller).on_create = reset_death_count;
  // Of the forms, NORMAL alone gets this handler; the others touch the controller without going to
  // the menu.
  rules.on_contact(controller, id(Kind::NORMAL), to_main_menu);
  rules.on_contact(controller, id(Kind::O_MUERTE_01), restart);
  rules.on_contact(id(role::secret_door), id(Kind::NORMAL), to_secret_room);

  // Trail kinds not marked `swept` get no handler here, so they pass through both sweepers.
  for (Kind sweeper : {role::secret_door, role::trail_sweeper})
    for (const TrailKind& t : kTrails)
      if (t.swept) rules.on_contact(id(sweeper), id(t.kind), sweep);

  for (Kind k : {Kind::reinicio, role::secret_door, role::trail_sweeper})
    add_global_keys(rules.kind(id(k)));
}

}  // namespace ritmo
