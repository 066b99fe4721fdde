// A level started part-way, to practise from a chosen point: the world is brought there by a run
// that is known to get that far, and handed to the player.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "session/play_session.h"

namespace ritmo {

// Where to start: the end of step `frame` of a run that `script` plays from the level's start.
struct StartPoint {
  std::uint64_t frame = 1;
  InputScript script;
};

// The seed of a session started part-way: the same every time, so that the run that brings it
// there plays as it did when it was checked.
inline constexpr std::uint64_t kStartPointSeed = 0;

// The frame that `at` names: seconds since the level's start ("12.5"), or the start of a bar of
// its track ("bar:9", bars from 1, four beats each, at the track's `tempo` in beats a minute).
// None, with *error set ("--at must be..."), for anything else or a bar of a level without a
// track. `option` is what the player wrote `at` after, as the message names it.
std::optional<std::uint64_t> start_frame(const std::string& at, std::optional<double> tempo,
                                         std::string* error, std::string_view option = "--at");

// The refusals both front ends give, in the same words: a room that is not a level, and a point
// that the run does not reach (`why` from bring_to_frame).
std::string not_a_level(std::string_view option, const std::string& room);
std::string start_not_reached(const std::string& level, const std::string& at,
                              const std::string& why);

// Brings `session`, just begun on a level, to the end of step `frame` (from 1) by playing
// `script`, then lets go of the script and of every button it holds, and turns practice on
// with a checkpoint there: a death goes back to that point. "" when it is done, else the one
// reason why not: the run died or won before the frame, or the world met a fault. `after_step`,
// when given, sees the world after every step on the way (the sounds it starts, for one).
std::string bring_to_frame(PlaySession& session, const StartPoint& start,
                           const std::function<void(const World&)>& after_step = {});

}  // namespace ritmo
