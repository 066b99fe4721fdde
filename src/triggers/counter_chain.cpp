/*
 * Pieces advance a counter through the rows of kStages. A form's contact sends a piece upward, and
 * the piece's contact with a counter looks up that counter's row, updates the displays, turns the
 * counter into the next kind and uses up the piece. The row without a next kind runs the finale
 * instead.
 */
#include "triggers/counter_chain.h"

#include <array>
#include <optional>

#include "kinds/groups.h"
#include "kinds/kind_table.h"
#include "kinds/kinds.h"
#include "kinds/roles.h"
#include "runtime/world.h"

namespace ritmo {
namespace {

constexpr double kRiseSpeed = 50;

struct Stage {
  Kind counter;
  std::optional<Image> displays;  // none: the finale
  std::optional<Kind> next;
};
// Nothing turns a counter into O_TARGET_02, so a full chain is placed starting there.
constexpr std::array<Stage, 5> kStages = {{
    {Kind::O_TARGET_02, Image::sprite69, Kind::O_TARGET_01},
    {Kind::O_TARGET_01, Image::sprite68, Kind::O_TARGET_03},
    {Kind::O_TARGET_03, Image::sprite70, Kind::O_TARGET_04},
    {Kind::O_TARGET_04, Image::sprite71, Kind::O_TARGET_05},
    {Kind::O_TARGET_05, {}, {}},
}};

void piece_touched(World& w, InstanceId self, InstanceId) {
  w.at(self).set_motion(kUpward, kRiseSpeed);
}

void finale(World& w, InstanceId counter, InstanceId piece) {
  w.destroy(counter);
  w.destroy(piece);
  auto destroy = [&w](Instance& in) { w.destroy(in.id); };
  w.for_each(id(role::chain_display), destroy);
  w.for_each(id(Kind::O_DECO_01), destroy);
  w.for_each(id(Kind::NEXT_LEVEL_FINAL), destroy);
  w.for_each(id(role::waiting_finale),
             [&w](Instance& in) { w.turn_into(in.id, id(Kind::O_FINALE_01)); });
}

void piece_reached_counter(World& w, InstanceId self, InstanceId counter) {
  const Stage& s = row_for(kStages, &Stage::counter, w.at(counter).kind);
  // The finale's row has neither an image nor a next kind, so returning here keeps the code below
  // from dereferencing empty optionals.
  if (!s.next) return finale(w, counter, self);
  w.for_each(id(role::chain_display), [&s](Instance& display) { display.show(id(*s.displays)); });
  // The counter's own kind is the chain's only progress record: O_TARGET_02 shows sprite69 and
  // becomes O_TARGET_01, so the next piece finds the sprite68 row.
  w.turn_into(counter, id(*s.next));
  w.destroy(self);
}

}  // namespace

void register_counter_chain(Ruleset& rules) {
  for (Kind form : kForms) rules.on_contact(id(Kind::O_DECO_01), id(form), piece_touched);
  for (const Stage& s : kStages)
    rules.on_contact(id(Kind::O_DECO_01), id(s.counter), piece_reached_counter);
}

}  // namespace ritmo
