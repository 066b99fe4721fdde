/*
 * Registers contact handlers and a creation handler from two tables, one of markers and one of
 * guides. When a marker meets reinicio, its kind picks the image shown on the progress display. A
 * guide has one response to the forms in its row and another to reinicio, which sends it off. The
 * handlers keep no state of their own: they start from the instance passed as self and act through
 * the world they are given.
 */
#include "triggers/progress.h"

#include <array>
#include <vector>

#include "kinds/groups.h"
#include "kinds/kind_table.h"
#include "kinds/kinds.h"
#include "kinds/roles.h"
#include "runtime/world.h"

namespace ritmo {
namespace {

struct ProgressMarker {
  Kind kind;
  Image shows;
};
constexpr std::array<ProgressMarker, 10> kProgressMarkers = {{
    {Kind::dies_mas, Image::dies},
    {Kind::veinte_mas, Image::veinte},
    {Kind::treinta_mas, Image::treinta},
    {Kind::cuarenta_mas, Image::cuarenta},
    {Kind::cincuena_maas, Image::cincuenta},
    {Kind::sesenta_mas, Image::sesenta},
    {Kind::setenta_mas, Image::setenta},
    {Kind::ochentamas, Image::ochenta},
    {Kind::nmoven_ta_mas, Image::sprite239},
    {Kind::cien_mas, Image::cien},
}};

// Up and to the left, at the base speed.
constexpr double kGuideExitDirection = 140;
// At 140 degrees, a speed of 15 is about 11.5 to the left and 9.6 upward.
constexpr double kGuideExitSpeed = 15;
constexpr double kFastGuideSpeed = 30;

struct Guide {
  Kind kind;
  std::vector<Kind> reacts_to;
};
const std::array<Guide, 3>& guides() {
  static const std::array<Guide, 3> table = {{
      {Kind::O_GUIA_01,
       {Kind::NORMAL, Kind::ANTI_NORMAL, role::robot, role::ship, Kind::nave_locasss, role::arrow,
        role::reversed_arrow, Kind::Nuve_voladora}},
      {role::still_guide, {Kind::NORMAL, role::robot, role::ship, role::arrow}},
      {role::fast_guide, {Kind::NORMAL, role::ship, role::arrow}},
  }};
  return table;
}

void marker_reached(World& w, InstanceId self, InstanceId) {
  // The handler is registered just for the kinds in kProgressMarkers, so the lookup has a row to
  // find.
  const ProgressMarker& m = row_for(kProgressMarkers, &ProgressMarker::kind, w.at(self).kind);
  w.for_each(id(role::progress_display), [&m](Instance& display) { display.show(id(m.shows)); });
}

void guide_lit(World& w, InstanceId self, InstanceId) {
  w.at(self).show(id(Image::S_GUIA_02));
}

void guide_hit(World& w, InstanceId self, InstanceId) {
  w.turn_into(self, id(Kind::O_GUIDE_HIT_01));
}

void guide_leaves(World& w, InstanceId self, InstanceId) {
  w.at(self).set_motion(kGuideExitDirection, kGuideExitSpeed);
}

void fast_guide_created(World& w, InstanceId self) {
  w.at(self).set_motion(kLeftward, kFastGuideSpeed);
}

}  // namespace

void register_progress(Ruleset& rules) {
  for (const ProgressMarker& m : kProgressMarkers)
    rules.on_contact(id(m.kind), id(Kind::reinicio), marker_reached);
  for (const Guide& g : guides()) {
    // O_GUIA_01 keeps its kind and changes just its image; the other two become O_GUIDE_HIT_01, a
    // kind this function gives no reinicio contact.
    const ContactHandler on_form = g.kind == Kind::O_GUIA_01 ? guide_lit : guide_hit;
    for (Kind form : g.reacts_to) rules.on_contact(id(g.kind), id(form), on_form);
    rules.on_contact(id(g.kind), id(Kind::reinicio), guide_leaves);
  }
  rules.kind(id(role::fast_guide)).on_create = fast_guide_created;
}

}  // namespace ritmo
