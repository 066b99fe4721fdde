/*
 * Builds the set from kTrails on the first call; later calls share it.
 */
#include "solver/unread_kinds.h"

#include "kinds/groups.h"

namespace ritmo {

const KindSet& unread_kinds() {
  static const KindSet kinds = [] {
    KindSet k;
    for (const TrailKind& t : kTrails) k.set(id(t.kind));
    return k;
  }();
  return kinds;
}

}  // namespace ritmo
