// The rooms of the page: room files' texts handed over by name (the page fetches them), read on
// first use like a folder of room files. Messages name a room as rooms/NAME.tmj.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "runtime/room_layout.h"
#include "runtime/ruleset.h"

namespace ritmo {

class MemoryRooms : public RoomLibrary {
 public:
  explicit MemoryRooms(const Ruleset& rules) : rules_(&rules) {}
  // Replaces any earlier text of the same room, and forgets what was read from it.
  void add_text(const std::string& name, std::string text);
  const RoomLayout* find(const std::string& name, std::string* error) const override;

 private:
  const Ruleset* rules_;
  std::map<std::string, std::string, std::less<>> texts_;
  mutable std::map<std::string, std::unique_ptr<RoomLayout>, std::less<>> read_;
  // A text that failed once keeps failing with the same message, without being read again.
  mutable std::map<std::string, std::string, std::less<>> errors_;
};

}  // namespace ritmo
