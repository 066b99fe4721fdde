// Where the avatar went in a level run, frame by frame: what a picture of the whole level draws
// over the level's scenery.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "session/play_session.h"

namespace ritmo {

struct TrailPoint {
  double scrolled = 0;  // how far the level had scrolled since the run began, in pixels
  double x = 0, y = 0;  // the avatar in the view
  friend bool operator==(const TrailPoint&, const TrailPoint&) = default;
};

struct AvatarTrail {
  std::vector<TrailPoint> points;      // one a step, from the first
  std::optional<std::uint64_t> death;  // the step in which the avatar died
  bool finished = false;               // the level end reached the avatar
  std::string fault;                   // "frame F: what the world found", which ended the run
};

// Steps `session` until its level is complete, its avatar dies, the game leaves, or
// `frame_limit` steps have run, and tells where the avatar was after each step. `after_step`,
// when given, sees the session after every step, drawn.
AvatarTrail follow_avatar(PlaySession& session, std::uint64_t frame_limit,
                          const std::function<void(const PlaySession&)>& after_step = {});

}  // namespace ritmo
