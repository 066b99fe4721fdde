#include "wasm/web_session.h"

#include "game/game_rules.h"
#include "look/interpolation.h"

namespace ritmo {
namespace {

// After a stall (a background tab) the game runs at most this many steps at once and lets the
// rest of the lost time go.
constexpr int kMaxCatchUp = 5;

}  // namespace

WebSession::WebSession(const Ruleset& rules, const RoomLibrary& rooms, std::uint64_t seed)
    : world_(rules, &rooms, seed), clock_(1.0 / kFramesPerSecond, kMaxCatchUp) {
  clock_.prime();
}

void WebSession::play_script(InputScript script) {
  script_ = std::move(script);
  next_event_ = 0;
}

void WebSession::step(bool draw) {
  ++steps_;
  for (; next_event_ < script_.events.size() && script_.events[next_event_].frame == steps_;
       ++next_event_)
    apply_input_event(script_.events[next_event_], input_);
  world_.step(input_.take_frame(), draw);
  if (!draw || !world_.fault().empty()) return;
  bool room_started = false;
  for (const Event& e : world_.events()) room_started |= e.type == EventType::RoomStart;
  previous_ = std::move(current_);
  current_ = world_.draw_list();
  // A new room has nothing to glide from.
  if (room_started) previous_ = current_;
}

void WebSession::shown(double blend, DrawList& out) const {
  interpolate(previous_, current_, blend, out);
}

}  // namespace ritmo
