/*
 * Tests form membership by scanning kForms, counting raw ids past the catalogue as non-forms.
 */
#include "kinds/groups.h"

#include <algorithm>

namespace ritmo {

bool is_form(Kind k) {
  return std::find(kForms.begin(), kForms.end(), k) != kForms.end();
}
bool is_form(KindId k) {
  return k < kKindCount && is_form(static_cast<Kind>(k));
}

}  // namespace ritmo
