/*
 * Finds the tuning of a form or a trail by scanning the constexpr tables for its kind.
 */
#include "player/form_table.h"

#include <cassert>

namespace ritmo {

const PulledForm* pulled_form(KindId kind) {
  for (const PulledForm& f : kPulledForms)
    if (id(f.form) == kind) return &f;
  return nullptr;
}

const ArrowForm* arrow_form(KindId kind) {
  for (const ArrowForm& f : kArrowForms)
    if (id(f.form) == kind) return &f;
  // An ordinary result: NORMAL, for one, is no arrow, so callers must test for null.
  return nullptr;
}

const FormContacts& form_contacts(Kind form) {
  for (const FormContacts& c : kFormContacts)
    if (c.form == form) return c;
  assert(false && "every form has a row");
  // With NDEBUG the assert vanishes and an unknown form gets NORMAL's row.
  return kFormContacts[0];
}

double trail_speed(Kind trail) {
  for (const TrailKind& t : kTrails)
    if (t.kind == trail) return t.speed;
  assert(false && "every trail has a speed");
  return 0;
}

}  // namespace ritmo
