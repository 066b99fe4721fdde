/*
 * Steps a play session to the end of a run and records one point a step: how far the level has
 * scrolled and where the avatar stands. A fault ends the run before that step's point is added,
 * while death and completion are looked for after it, so the step that kills the avatar or wins
 * the level has its point too.
 */
#include "session/avatar_trail.h"

#include "kinds/groups.h"
#include "session/run_look.h"

namespace ritmo {
namespace {

// The avatar's place, or the last one known while it has no form (once dead).
void place_avatar(const World& world, TrailPoint& point) {
  static const KindSet forms = kind_set(kForms);
  bool found = false;
  world.visit(forms, [&](const Instance& in) {
    if (found) return;
    found = true;
    point.x = in.x();
    point.y = in.y();
  });
}

}  // namespace

AvatarTrail follow_avatar(PlaySession& session, std::uint64_t frame_limit,
                          const std::function<void(const PlaySession&)>& after_step) {
  AvatarTrail trail;
  // Kept across steps, so that place_avatar can leave x and y as they were.
  TrailPoint point;
  for (std::uint64_t step = 1; step <= frame_limit; ++step) {
    session.step();
    if (!session.world().fault().empty()) {
      trail.fault = "frame " + std::to_string(step) + ": " + session.world().fault();
      return trail;
    }
    point.scrolled = session.scrolled();
    place_avatar(session.world(), point);
    trail.points.push_back(point);
    if (after_step) after_step(session);
    if (look_at_run(session.world()).dead) {
      trail.death = step;
      return trail;
    }
    if (session.news().level_complete) {
      trail.finished = true;
      return trail;
    }
    if (session.world().quitting()) return trail;
  }
  return trail;
}

}  // namespace ritmo
