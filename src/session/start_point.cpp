#include "session/start_point.h"

#include "session/run_look.h"

namespace ritmo {
namespace {

std::string before(std::uint64_t frame) {
  return ", before frame " + std::to_string(frame);
}

}  // namespace

std::string bring_to_frame(PlaySession& session, const StartPoint& start,
                           const std::function<void(const World&)>& after_step) {
  const std::uint64_t frame = start.frame;
  session.play_script(start.script);
  for (std::uint64_t step = 1; step <= frame; ++step) {
    // Only the last two steps are drawn: the scene shown blends between them.
    session.step(step + 1 >= frame);
    const World& world = session.world();
    if (after_step) after_step(world);
    if (!world.fault().empty()) return "frame " + std::to_string(step) + ": " + world.fault();
    if (look_at_run(world).dead)
      return "the run dies at frame " + std::to_string(step) + before(frame);
    if (session.news().level_complete)
      return "the level ends at frame " + std::to_string(step) + before(frame);
    if (world.quitting()) return "the game leaves at frame " + std::to_string(step) + before(frame);
  }
  session.play_script({});
  for (std::size_t button = 0; button < kButtonCount; ++button)
    session.input().release(static_cast<Button>(button));
  session.set_practice(true);
  if (!session.place_checkpoint())
    return "no checkpoint can be placed at frame " + std::to_string(frame) +
           " (not in a level, or its avatar is not alive there)";
  return {};
}

}  // namespace ritmo
