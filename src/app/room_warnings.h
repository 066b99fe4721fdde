// What `ritmo check --warnings` says of a level room that reads well and keeps the level rules
// but is likely not what its author meant: each warning names a place and a fault.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "runtime/room_layout.h"
#include "runtime/ruleset.h"

namespace ritmo {

// Hazards side by side in one row, from which on a warning is given: far more than any jump
// clears.
inline constexpr int kLongHazardRun = 30;
// How far, in seconds, the level end may reach the avatar from the end of the level's track.
inline constexpr double kFinishSlackSeconds = 10;

// Kinds deadly to some form: the hazards, the low spike and the air hazard.
bool is_hazard(KindId kind);

struct RoomWarning {
  std::string place;  // the source line and the object, or the object and where it stands
  std::string fault;
};

// The warnings, in the order of the
// checks: long unbroken rows of hazards, objects above or below the view, a level end far from
// the track's end (when `track_seconds` is given), portals that overlap, and objects that meet
// the avatar placed where the scroll never brings them to it.
std::vector<RoomWarning> room_warnings(const RoomLayout& room, const Ruleset& rules,
                                       std::optional<double> track_seconds);

}  // namespace ritmo
