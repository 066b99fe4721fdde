#include "rooms/room_reader.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <unordered_map>
#include <vector>

#include "rooms/guarded_json.h"
#include "rooms/map_properties.h"
#include "text/file_text.h"
#include "text/quoted_text.h"

namespace ritmo {
namespace {

using nlohmann::json;

std::string number_field(const json& object, const char* name, double* out) {
  const auto it = object.find(name);
  if (it == object.end()) return quoted_text(name) + " is missing";
  if (!it->is_number()) return quoted_text(name) + " must be a number";
  const auto v = it->get<double>();
  if (!std::isfinite(v)) return quoted_text(name) + " is not a finite number";
  *out = v;
  return {};
}

std::string positive_int_field(const json& map, const char* name, long long* out) {
  const auto it = map.find(name);
  if (it == map.end()) return quoted_text(name) + " is missing";
  // Whole numbers past 64 bits come as floats, and past a double's range as infinities: numbers
  // all the same, whose fault is their size.
  if (it->is_number() && it->get<double>() > INT_MAX)
    return quoted_text(name) + " is too large (at most " + std::to_string(INT_MAX) + ")";
  // Positive integers always parse as unsigned.
  if (!it->is_number_unsigned() || it->get<std::uint64_t>() == 0)
    return quoted_text(name) + " must be a positive integer";
  *out = static_cast<long long>(it->get<std::uint64_t>());
  return {};
}

std::string object_id(const json& object, long long* id) {
  const auto it = object.find("id");
  if (it == object.end()) return "'id' is missing";
  // Every float this far from 0 is whole, and beyond a long long.
  if (it->is_number_float() && std::fabs(it->get<double>()) >= 0x1p63)
    return it->get<double>() > 0 ? "'id' is too large" : "'id' is too small";
  if (!it->is_number_integer()) return "'id' must be an integer";
  if (it->is_number_unsigned() && it->get<std::uint64_t>() > LLONG_MAX) return "'id' is too large";
  *id = it->get<std::int64_t>();
  return {};
}

// The kind name from `type` (Tiled up to 1.8) or `class` (Tiled 1.9 on); an empty one means
// unset, as Tiled writes it.
std::string kind_name(const json& object, std::string* name) {
  std::string type, klass;
  for (auto [field, out] : {std::pair{"type", &type}, std::pair{"class", &klass}}) {
    const auto it = object.find(field);
    if (it == object.end()) continue;
    if (!it->is_string()) return quoted_text(field) + " must be a string";
    *out = it->get<std::string>();
  }
  if (!type.empty() && !klass.empty() && type != klass) {
    return "'type' " + quoted_text(type) + " and 'class' " + quoted_text(klass) + " disagree";
  }
  *name = type.empty() ? klass : type;
  if (name->empty()) return "no kind ('type' and 'class' are missing or empty)";
  return {};
}

// The object's `source` property, when it has one that is a string. Other properties, and a
// list that is not one, are left to the editor and other tools: they never stop a room.
std::string source_property(const json& object) {
  const auto properties = object.find("properties");
  if (properties == object.end() || !properties->is_array()) return {};
  for (const json& p : *properties) {
    if (!p.is_object() || p.value("name", json()) != "source") continue;
    const auto value = p.find("value");
    if (value != p.end() && value->is_string()) return value->get<std::string>();
  }
  return {};
}

std::string layer_label(const json& layer, std::size_t index) {
  if (layer.is_object()) {
    const auto name = layer.find("name");
    if (name != layer.end() && name->is_string())
      return "layer " + quoted_text(name->get<std::string>());
  }
  return "layer #" + std::to_string(index + 1);
}

// Walks the layers in file order, appending one placement per object; stops at the first fault.
class LayerReader {
 public:
  LayerReader(const Ruleset& rules, RoomLayout* room) : rules_(rules), room_(room) {}

  std::string read_layers(const json& layers) {
    for (std::size_t i = 0; i < layers.size(); ++i) {
      std::string fault = read_layer(layers[i], layer_label(layers[i], i));
      if (!fault.empty()) return fault;
    }
    return {};
  }

 private:
  std::string read_layer(const json& layer, const std::string& label) {
    if (!layer.is_object()) return label + ": not an object";
    const auto type = layer.find("type");
    if (type == layer.end()) return label + ": 'type' is missing";
    if (!type->is_string()) return label + ": 'type' must be a string";
    const std::string& kind = type->get_ref<const std::string&>();
    if (kind == "group") {
      const auto children = layer.find("layers");
      if (children == layer.end()) return label + ": 'layers' is missing";
      if (!children->is_array()) return label + ": 'layers' must be an array";
      return read_layers(*children);
    }
    if (kind != "objectgroup") return {};  // tile and image layers are the editor's business
    const auto objects = layer.find("objects");
    if (objects == layer.end()) return label + ": 'objects' is missing";
    if (!objects->is_array()) return label + ": 'objects' must be an array";
    // Counted before reading, so that a huge layer is refused before any work on it.
    objects_ += objects->size();
    if (objects_ > kMaxRoomObjects) {
      return "more than " + std::to_string(kMaxRoomObjects) + " objects";
    }
    const std::size_t layer_number = object_layers_.size();
    object_layers_.push_back(label);
    for (std::size_t i = 0; i < objects->size(); ++i) {
      std::string fault = read_object((*objects)[i], {layer_number, i});
      if (!fault.empty()) return fault;
    }
    return {};
  }

  // Where an object stands in the file: its object layer, in reading order, and its index there.
  struct ObjectPlace {
    std::size_t layer, index;
  };

  std::string label(ObjectPlace at) const {
    return object_layers_[at.layer] + ", object #" + std::to_string(at.index + 1);
  }

  std::string read_object(const json& object, ObjectPlace at) {
    const std::string unnamed = label(at) + ": ";
    if (!object.is_object()) return unnamed + "not an object";
    Placement p;
    if (std::string fault = object_id(object, &p.source_id); !fault.empty()) return unnamed + fault;
    // Messages name objects by their id, which must therefore name one object only.
    if (const auto [first, fresh] = places_.try_emplace(p.source_id, at); !fresh) {
      return unnamed + "id " + std::to_string(p.source_id) + " is taken by " + label(first->second);
    }
    p.source = source_property(object);
    const std::string place = object_place(p) + ": ";
    std::string kind;
    if (std::string fault = kind_name(object, &kind); !fault.empty()) return place + fault;
    if (!rules_.find_kind(kind, &p.kind)) return place + "unknown kind " + quoted_text(kind);
    for (auto [field, out] : {std::pair{"x", &p.x}, std::pair{"y", &p.y}}) {
      if (std::string fault = number_field(object, field, out); !fault.empty()) {
        return place + fault;
      }
    }
    if (const auto gid = object.find("gid"); gid != object.end()) {
      if (!gid->is_number_integer()) return place + "'gid' must be an integer";
      // A tile object stands on its y: Tiled gives the bottom edge, the game wants the top.
      double height = 0;
      if (std::string fault = number_field(object, "height", &height); !fault.empty()) {
        return place + fault;
      }
      p.y -= height;
      if (!std::isfinite(p.y)) return place + "'y' - 'height' is not a finite number";
    }
    const char* y_name = object.contains("gid") ? "'y' - 'height'" : "'y'";
    for (auto [field, v] : {std::pair{"'x'", p.x}, std::pair{y_name, p.y}}) {
      if (std::fabs(v) > kMaxRoomCoordinate) {
        return place + field + " is more than " + std::to_string(INT_MAX) + " pixels from 0";
      }
    }
    room_->placements.push_back(p);
    return {};
  }

  const Ruleset& rules_;
  RoomLayout* room_;
  std::size_t objects_ = 0;
  std::vector<std::string> object_layers_;  // the labels of the object layers read so far
  std::unordered_map<long long, ObjectPlace> places_;  // by id
};

// Everything but the objects: the map's shape, size and properties.
std::string read_map(const json& map, RoomLayout* room) {
  if (!map.is_object()) return "not a Tiled map: the top-level value is not an object";
  if (const auto type = map.find("type"); type != map.end()) {
    if (!type->is_string() || type->get_ref<const std::string&>() != "map") {
      return "not a Tiled map: 'type' must be 'map'";
    }
  }
  long long width = 0, height = 0, tile_width = 0, tile_height = 0;
  for (auto [field, out] :
       {std::pair{"width", &width}, std::pair{"height", &height},
        std::pair{"tilewidth", &tile_width}, std::pair{"tileheight", &tile_height}}) {
    if (std::string fault = positive_int_field(map, field, out); !fault.empty()) {
      return "not a Tiled map: " + fault;
    }
  }
  if (width * tile_width > INT_MAX || height * tile_height > INT_MAX) {
    return "not a Tiled map: the room is more than " + std::to_string(INT_MAX) +
           " pixels wide or high";
  }
  room->width = static_cast<int>(width * tile_width);
  room->height = static_cast<int>(height * tile_height);
  const auto layers = map.find("layers");
  if (layers == map.end()) return "not a Tiled map: 'layers' is missing";
  if (!layers->is_array()) return "not a Tiled map: 'layers' must be an array";
  return read_map_properties(map, room);
}

// "rooms/LIFE.tmj" -> "LIFE"
std::string file_stem(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const std::size_t dot = name.rfind('.');
  if (dot != std::string::npos && dot > 0) name.erase(dot);
  return name;
}

}  // namespace

RoomRead parse_room(std::string_view text, const std::string& file, const std::string& default_name,
                    const Ruleset& rules) {
  const JsonParse parsed = parse_guarded_json(text);
  if (!parsed.error.empty()) return {std::nullopt, shown_path(file) + ": " + parsed.error};
  RoomLayout room;
  room.name = default_name;
  std::string fault = read_map(parsed.value, &room);
  if (fault.empty()) fault = LayerReader(rules, &room).read_layers(*parsed.value.find("layers"));
  if (!fault.empty()) return {std::nullopt, shown_path(file) + ": " + fault};
  return {std::move(room), {}};
}

RoomRead parse_room_named(std::string_view text, const std::string& file, const std::string& name,
                          const Ruleset& rules) {
  RoomRead read = parse_room(text, file, name, rules);
  if (read.room && read.room->name != name) {
    return {std::nullopt, file + ": property 'room' names room " + quoted_text(read.room->name) +
                              ", but the file holds room " + quoted_text(name) +
                              " (in a folder, a room is named by its file)"};
  }
  return read;
}

RoomRead read_room_file(const std::string& path, const Ruleset& rules) {
  std::string text;
  int error_number = 0;
  if (!read_file_text(path, &text, &error_number)) {
    return {std::nullopt, shown_path(path) + ": cannot read: " + read_fault(error_number)};
  }
  return parse_room(text, path, file_stem(path), rules);
}

}  // namespace ritmo
