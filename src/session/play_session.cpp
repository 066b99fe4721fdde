#include "session/play_session.h"

#include <algorithm>
#include <vector>

#include "game/game_rules.h"
#include "look/interpolation.h"

namespace ritmo {

PlaySession::PlaySession(const Ruleset& rules, const RoomLibrary& rooms, std::uint64_t seed,
                         const RoomLayout& first)
    : world_(rules, &rooms, seed), clock_(1.0 / kFramesPerSecond, kMaxCatchUp) {
  world_.begin(first);
  clock_.prime();
}

void PlaySession::play_script(InputScript script) {
  script_ = std::move(script);
  next_event_ = 0;
}

void PlaySession::step(bool draw) {
  ++steps_;
  apply_frame_events(script_, steps_, next_event_, input_);
  world_.step(input_.take_frame(), draw);
  if (draw && world_.fault().empty()) keep_drawing();
}

void PlaySession::keep_drawing() {
  previous_ = std::move(current_);
  current_ = world_.draw_list();
  // A new room has nothing to glide from.
  const std::vector<Event>& events = world_.events();
  const auto room_start = [](const Event& e) { return e.type == EventType::RoomStart; };
  if (std::any_of(events.begin(), events.end(), room_start)) previous_ = current_;
}

void PlaySession::shown(double blend, DrawList& out) const {
  interpolate(previous_, current_, blend, out);
}

}  // namespace ritmo
