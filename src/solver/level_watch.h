// How a run through a level stands after a frame: going on, beaten, or failed and why.
//
// The level is beaten when the avatar, in a form that the level end reacts to, touches the
// level end, which restarts the level. Every other restart or room change, a death, a fault of
// the world, and the frame limit end the run as a failure.
#pragma once

#include <cstdint>
#include <string_view>

#include "game/game_rules.h"
#include "runtime/world.h"

namespace ritmo {

// How long a run may last unless told otherwise: five minutes of game time.
inline constexpr std::uint64_t kDefaultFrameLimit = std::uint64_t{5} * 60 * kFramesPerSecond;

enum class Verdict : std::uint8_t {
  Running,
  Beaten,
  Died,         // the avatar turned into the dead avatar
  RoomStarted,  // the level restarted, or another room started, for any other reason
  Quit,         // the game quit
  Faulted,      // a room the world had to go to could not be found or read
  NoLevelEnd,   // no level end is left, so nothing can beat the level any more
  AvatarGone,   // no avatar, and no spawn token and start marker left to bring one back
  OutOfTime,    // the frame limit was reached
};

// A short phrase for messages: "died", "ran out of time".
std::string_view verdict_text(Verdict v);

// What the solver reads from a world after a frame, in one pass over its instances.
struct WorldScan {
  const Instance* avatar = nullptr;     // the first live form (there is at most one)
  const Instance* level_end = nullptr;  // the first live level end
  bool dead = false;                    // a dead avatar is live
  bool can_respawn = false;             // a spawn token and a start marker are both live
  bool at_level_end = false;            // the avatar overlaps a level end that reacts to its form
  std::uint64_t receptors = 0;          // a hash of the receptors' kinds, in id order
};
WorldScan scan_world(const World& w);

// Judges a world just after it stepped a frame. The room start of a world's very first frame
// is the level starting, not a restart. A level end touched is confirmed by stepping a copy of
// the world once more and seeing this room start again.
Verdict judge_frame(const World& w, const WorldScan& scan, std::uint64_t frame_limit);

}  // namespace ritmo
