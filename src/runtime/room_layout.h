// A room as its file lays it out: what the engine creates when the room starts or restarts.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/ids.h"

namespace ritmo {

struct Placement {
  KindId kind = 0;
  double x = 0, y = 0;
  long long source_id = 0;  // the object's id in the room file, for messages
  // The object's `source` property: the line of the level source it was built from
  // ("assets/levels/LIFE.level:12"), for messages; empty when the file gives none.
  std::string source = {};
};

// How a message names a placed object: "assets/levels/LIFE.level:12: object 40" when it knows
// its source line, else "object 40".
std::string object_place(const Placement& p);

struct RoomLook {
  Color background_color{0, 0, 0};
  int background_image = -1;  // 0 to 3, or -1 for none
  friend bool operator==(const RoomLook&, const RoomLook&) = default;
};

struct RoomLayout {
  std::string name;
  int width = 1280, height = 720;
  RoomLook look;
  // The map property `level`: held to the level rules whatever its name (a level in the making,
  // or a test room).
  bool marked_as_level = false;
  // The map property `difficulty`: the label that the level's report holds its timing to. It
  // has no part in play.
  std::optional<std::string> difficulty;
  std::vector<Placement> placements;  // in creation order
};

// Where a world finds the rooms that handlers name.
class RoomLibrary {
 public:
  virtual ~RoomLibrary() = default;
  // nullptr with *error set when there is no such room or it cannot be read.
  virtual const RoomLayout* find(const std::string& name, std::string* error) const = 0;
};

// Rooms held in memory: tests, and the rooms a tool has already read.
class RoomSet : public RoomLibrary {
 public:
  const RoomLayout& add(RoomLayout room);
  const RoomLayout* find(const std::string& name, std::string* error) const override;

 private:
  std::map<std::string, std::unique_ptr<RoomLayout>, std::less<>> rooms_;
};

}  // namespace ritmo
