/*
 * Installs the default creation handler and solid flags by plain assignment, so running it later
 * would overwrite a scrolling kind's own on_create.
 */
#include "kinds/scrolling.h"

#include "kinds/groups.h"

namespace ritmo {

void scroll_with_level(World& w, InstanceId self) {
  w.at(self).set_motion(kLeftward, kBaseScrollSpeed);
}

void register_base_scrolling(Ruleset& rules) {
  for (Kind k : kScrolling) rules.kind(id(k)).on_create = scroll_with_level;
  for (Kind k : kSolid) rules.set_solid(id(k), true);
}

}  // namespace ritmo
