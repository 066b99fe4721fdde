/*
 * Start markers and portals change kind on contact, each looking up the resulting form in a table
 * by its own current kind.
 */
#include "triggers/portals.h"

#include "kinds/groups.h"
#include "kinds/kind_table.h"
#include "runtime/world.h"

namespace ritmo {
namespace {

void marker_reached(World& w, InstanceId self, InstanceId token) {
  w.destroy(token);
  w.turn_into(self, id(row_for(kStartMarkers, &StartMarker::marker, w.at(self).kind).form));
}

void portal_touched(World& w, InstanceId self, InstanceId avatar) {
  const Portal& p = row_for(kPortals, &Portal::portal, w.at(self).kind);
  // A Turning portal keeps the avatar's instance and changes its kind; otherwise the avatar is
  // destroyed and the portal's instance becomes the new form, at the portal.
  if (p.way == PortalWay::Turning) {
    w.destroy(self);
    w.turn_into(avatar, id(p.form));
  } else {
    w.destroy(avatar);
    w.turn_into(self, id(p.form));
  }
}

}  // namespace

void register_portals(Ruleset& rules) {
  for (const StartMarker& m : kStartMarkers)
    rules.on_contact(id(m.marker), id(Kind::change_teleport), marker_reached);
  for (const Portal& p : kPortals) {
    for (Kind form : kForms)
      if (!(p.ignores_own_form && form == p.form))
        rules.on_contact(id(p.portal), id(form), portal_touched);
  }
}

}  // namespace ritmo
