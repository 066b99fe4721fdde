/*
 * Gathers the avatar, its death and the level end in one visit of the world, then derives the
 * frames left; run_percent turns such a count into a share.
 */
#include "session/run_look.h"

#include <cmath>

#include "kinds/groups.h"
#include "kinds/kinds.h"

namespace ritmo {

RunLook look_at_run(const World& world) {
  static const KindSet forms = kind_set(kForms);
  static const KindSet watched = [] {
    KindSet k = kind_set(kForms);
    k.set(id(Kind::O_MUERTE_01));
    k.set(id(Kind::NEXT_LEVEL_FINAL));
    return k;
  }();
  RunLook look;
  bool avatar = false;
  double avatar_x = 0, end_speed = 0;
  world.visit(watched, [&](const Instance& in) {
    if (in.kind == id(Kind::O_MUERTE_01)) {
      look.dead = true;
    } else if (in.kind == id(Kind::NEXT_LEVEL_FINAL)) {
      if (look.has_level_end) return;
      look.has_level_end = true;
      look.level_end_x = in.x();
      // The level end scrolls left, so its negative hspeed is flipped into a closing speed: hspeed
      // -8 from 400 pixels ahead gives 50 frames.
      end_speed = -in.hspeed;
    } else if (forms.test(in.kind) && !avatar) {
      avatar = true;
      avatar_x = in.x();
    }
  });
  look.alive = avatar && !look.dead;
  const double distance = look.level_end_x - avatar_x;
  if (avatar && look.has_level_end && distance > 0 && end_speed > 0)
    look.frames_to_go = distance / end_speed;
  return look;
}

double run_percent(double survived, double frames_to_go) {
  const double whole = survived + frames_to_go;
  // 150 frames survived with 50 to go give 75; nothing on both sides gives 0 instead of a division
  // by zero.
  return whole > 0 ? 100 * survived / whole : 0;
}

}  // namespace ritmo
