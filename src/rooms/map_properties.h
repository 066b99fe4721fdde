// The custom properties of a Tiled map that shape a room: its name, whether it is a level, its
// difficulty label, and its look.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/room_layout.h"

namespace ritmo {

// Tiled writes colours as "#rrggbb" or, with alpha, "#aarrggbb"; the alpha is dropped.
std::optional<Color> parse_tiled_color(std::string_view text);

// Applies the map's `properties` to *room; returns the fault ("property 'room' must be ..."),
// or an empty string. Unknown properties are left to other tools.
std::string read_map_properties(const nlohmann::json& map, RoomLayout* room);

}  // namespace ritmo
