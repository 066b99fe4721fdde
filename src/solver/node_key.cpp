/*
 * Folds the frame, the held keys and the scan's facts into one running hash, in a fixed order; the
 * scan must be of this same world.
 */
#include "solver/node_key.h"

#include "solver/hash_mix.h"

namespace ritmo {

std::uint64_t node_key(const World& w, const WorldScan& scan, HeldKeys keys) {
  std::uint64_t h = hash_mix(0, w.frame());
  h = hash_mix(h, static_cast<std::uint64_t>(keys.bits()));
  h = hash_mix(h, static_cast<std::uint64_t>(w.instance_count()));
  h = hash_mix(h, scan.receptors);
  if (const Instance* a = scan.avatar) {
    // The added 1 keeps a kind numbered 0 apart from the 0 that stands for no avatar.
    h = hash_mix(h, static_cast<std::uint64_t>(a->kind) + 1);
    for (double v :
         {a->x(), a->y(), a->hspeed, a->vspeed, a->gravity, a->gravity_direction, a->direction()})
      h = hash_mix(h, v);
    h = hash_mix(h, static_cast<std::uint64_t>(static_cast<std::int64_t>(a->timer)));
  } else {
    h = hash_mix(h, std::uint64_t{0});
  }
  if (const Instance* end = scan.level_end) {
    for (double v : {end->x(), end->y(), end->hspeed, end->vspeed}) h = hash_mix(h, v);
  }
  return h;
}

}  // namespace ritmo
