/*
 * Turns a map's `properties` array into fields of a RoomLayout. read_map_properties walks the
 * array in order and hands each name and value to apply, which picks the reader for that name from
 * a table. The reader checks the value, then writes its field of the room or returns what the
 * value must be. An empty string means success at each level; the first fault ends the walk, and
 * what earlier properties wrote stays in the room.
 */
#include "rooms/map_properties.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace ritmo {
namespace {

using nlohmann::json;

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<int> small_int(const json& v, int lo, int hi) {
  // A number written as 2.0 parses as a float, so it is refused here although its value is whole.
  if (!v.is_number_integer()) return std::nullopt;
  // Non-negative integers come as unsigned: compare before narrowing either.
  if (v.is_number_unsigned()) {
    const auto u = v.get<std::uint64_t>();
    // Without this test 2^64 - 1 would turn into -1 in the signed read below and pass for a range
    // that starts at -1. A negative hi is tested apart, since the cast would make it huge.
    if (hi < 0 || u > static_cast<std::uint64_t>(hi)) return std::nullopt;
  }
  const auto i = v.get<std::int64_t>();
  if (i < lo || i > hi) return std::nullopt;
  return static_cast<int>(i);
}

// A property's text, when it holds a string that is not empty.
std::optional<std::string> non_empty_string(const json* value) {
  if (!value || !value->is_string() || value->get_ref<const std::string&>().empty())
    return std::nullopt;
  return value->get<std::string>();
}

// Each reads one property's value (nullptr when the property has none) into *room, or says
// what the value must be.
std::string read_room_name(const json* value, RoomLayout* room) {
  std::optional<std::string> name = non_empty_string(value);
  if (!name) return "must be a non-empty string";
  room->name = std::move(*name);
  return {};
}

std::string read_level_mark(const json* value, RoomLayout* room) {
  // A mistyped mark ("true" as a string) must not quietly leave a level unchecked.
  if (!value || !value->is_boolean()) return "must be a bool, true or false";
  room->marked_as_level = value->get<bool>();
  return {};
}

std::string read_difficulty(const json* value, RoomLayout* room) {
  std::optional<std::string> difficulty = non_empty_string(value);
  if (!difficulty) return "must be a non-empty string";
  room->difficulty = std::move(difficulty);
  return {};
}

std::string read_background_color(const json* value, RoomLayout* room) {
  const std::optional<Color> c = value && value->is_string()
                                     ? parse_tiled_color(value->get_ref<const std::string&>())
                                     : std::nullopt;
  if (!c) return "must be a colour '#rrggbb' or '#aarrggbb'";
  room->look.background_color = *c;
  return {};
}

std::string read_background_image(const json* value, RoomLayout* room) {
  const std::optional<int> i = value ? small_int(*value, -1, 3) : std::nullopt;
  if (!i) return "must be an int from -1 to 3";
  room->look.background_image = *i;
  return {};
}

struct MapProperty {
  std::string_view name;
  std::string (*read)(const json* value, RoomLayout* room);
};

// Names match exactly, case included; a further property needs a reader and a row here.
constexpr MapProperty kMapProperties[] = {
    {"room", read_room_name},
    {"level", read_level_mark},
    {"difficulty", read_difficulty},
    {"background_color", read_background_color},
    {"background_image", read_background_image},
};

std::string apply(const std::string& name, const json* value, RoomLayout* room) {
  for (const MapProperty& property : kMapProperties) {
    if (property.name != name) continue;
    const std::string fault = property.read(value, room);
    return fault.empty() ? fault
                         : std::string("property '").append(name).append("' ").append(fault);
  }
  return {};
}

}  // namespace

std::optional<Color> parse_tiled_color(std::string_view text) {
  // The size is tested first, so an empty text is never indexed.
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return std::nullopt;
  // Counting from the end serves both forms: '#80ff0000' and '#ff0000' both give 'ff0000'.
  const std::string_view rgb = text.substr(text.size() - 6);
  // Alpha digits are checked too, though unused. Past this loop hex_digit cannot return -1 for the
  // digits that byte reads.
  for (std::size_t i = 1; i < text.size(); ++i) {
    if (hex_digit(text[i]) < 0) return std::nullopt;
  }
  const auto byte = [&](std::size_t at) {
    // 'ff' gives 15 * 16 + 15 = 255, the most a uint8_t holds.
    return static_cast<std::uint8_t>(hex_digit(rgb[at]) * 16 + hex_digit(rgb[at + 1]));
  };
  return Color{byte(0), byte(2), byte(4)};
}

std::string read_map_properties(const json& map, RoomLayout* room) {
  const auto properties = map.find("properties");
  if (properties == map.end()) return {};
  if (!properties->is_array()) return "'properties' must be an array";
  // When a name occurs twice, the later value overwrites the earlier one.
  for (std::size_t i = 0; i < properties->size(); ++i) {
    const json& property = (*properties)[i];
    const std::string place = "property #" + std::to_string(i + 1);
    if (!property.is_object()) return place + ": not an object";
    const auto name = property.find("name");
    if (name == property.end() || !name->is_string()) return place + ": 'name' must be a string";
    const auto value = property.find("value");
    // A missing value goes on as nullptr instead of failing here: an unknown property without one
    // is still ignored, while a known one's reader reports it.
    std::string fault =
        apply(name->get<std::string>(), value == property.end() ? nullptr : &*value, room);
    if (!fault.empty()) return fault;
  }
  return {};
}

}  // namespace ritmo
