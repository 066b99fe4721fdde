/*
 * Moves an id between two kinds' lists, keeping both sorted for the merge in for_each.
 */
#include "runtime/kind_roster.h"

namespace ritmo {

void KindRoster::turned(InstanceId id, KindId from, KindId to) {
  std::vector<InstanceId>& old = list(from);
  const auto at = std::lower_bound(old.begin(), old.end(), id);
  if (at != old.end() && *at == id) old.erase(at);
  // This call may resize ids_ and leave old dangling, so the erase comes first.
  std::vector<InstanceId>& now = list(to);
  now.insert(std::lower_bound(now.begin(), now.end(), id), id);
}

}  // namespace ritmo
