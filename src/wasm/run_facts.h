// How the player is doing, as the page reads it: the run being played and what the last step
// brought, as flat rows of numbers; the menu's best runs as JSON.
//
// The run:  attempt (0 outside the levels), share of the run behind the avatar (0 to 1),
//           practice (0 or 1), run frame (from 1), dead avatar (0 or 1), best percentage,
//           checkpoint count, then for each checkpoint, oldest first: its run frame and where
//           its marker stands across the view (it may lie outside it)       (kRunFields + 2 each)
// The news: level complete, new best, checkpoint placed, returned to a checkpoint (0 or 1 each),
//           seconds into the run that the music resumes from               (kNewsFields)
#pragma once

#include <string>
#include <vector>

#include "session/menu_bests.h"
#include "session/play_session.h"
#include "sim/json_lines.h"

namespace ritmo {

inline constexpr std::size_t kRunFields = 7, kCheckpointFields = 2, kNewsFields = 5;

// The avatar's column in the view: a checkpoint's marker stands as far back from it as the level
// has scrolled since the checkpoint was placed.
inline constexpr double kAvatarColumn = 320;

// The attempt being played at the session's level, 0 outside the levels.
std::uint64_t attempt_now(const PlaySession& session);

void flatten_run(const PlaySession& session, std::vector<double>& out);
void flatten_news(const SessionNews& news, std::vector<double>& out);

// [{"left","top","right","bottom","text","won"}, ...] in room pixels.
std::string bests_json(const std::vector<ButtonBest>& bests, JsonLine& line);

}  // namespace ritmo
