// A level begun part-way in the page (`?start=LEVEL&at=T`), as `ritmo play --at` begins it on
// the desktop: the world brought there by the level's stored solution and handed to the player
// in practice with a checkpoint there, or the same one-line refusal.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rooms/room_cache.h"
#include "session/play_session.h"

namespace ritmo {

// A sound playing at the start point, and the session's step after which it began: the page
// plays it from as far in as the world is.
struct StartedSound {
  SoundId sound;
  bool loop;
  std::uint64_t step;
};

struct StartAt {
  std::unique_ptr<PlaySession> session;  // none when the start cannot be made
  std::vector<StartedSound> sounds;      // oldest first
  std::string error;                     // the one line that says why not
};

// `room` begun at `at` (seconds or "bar:N"), going on with the `kept` progress. `score`: the text
// of the score of the track the level starts (see level_track), none when the page could not
// fetch it; `replay`: the level's stored solution, none when it has none. The page does not
// search for a solution itself: every level it serves keeps one, and a search holds a core for
// seconds (6 s for LIFE natively) where the page has one thread, the one that draws.
StartAt start_at(const RoomCache& rooms, const std::string& room, const std::string& at,
                 std::optional<std::string_view> score, std::optional<std::string_view> replay,
                 const Progress& kept);

// The track that `room` starts, or none for a room that is not there or starts none.
std::optional<SoundId> level_track(const RoomCache& rooms, const std::string& room);

}  // namespace ritmo
