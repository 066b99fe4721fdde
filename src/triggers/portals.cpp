#include "triggers/portals.h"

#include "kinds/groups.h"
#include "runtime/world.h"

namespace ritmo {
namespace {

template <class Row, std::size_t N, class Key>
const Row& row_of(const std::array<Row, N>& table, Key Row::*key, KindId kind) {
  for (const Row& r : table)
    if (id(r.*key) == kind) return r;
  return table[0];
}

void marker_reached(World& w, InstanceId self, InstanceId token) {
  w.destroy(token);
  w.turn_into(self, id(row_of(kStartMarkers, &StartMarker::marker, w.at(self).kind).form));
}

void portal_touched(World& w, InstanceId self, InstanceId avatar) {
  const Portal& p = row_of(kPortals, &Portal::portal, w.at(self).kind);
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
