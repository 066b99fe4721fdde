// The rooms of a folder, read on first use: room NAME is the file NAME.tmj. Rooms added by hand
// (a room file given on the command line) come first. Not safe to share between threads: find()
// fills the cache.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "runtime/room_layout.h"
#include "runtime/ruleset.h"

namespace ritmo {

class RoomDirectory : public RoomLibrary {
 public:
  RoomDirectory(std::string dir, const Ruleset& rules) : dir_(std::move(dir)), rules_(&rules) {}
  const RoomLayout& add(RoomLayout room);
  const RoomLayout* find(const std::string& name, std::string* error) const override;

 private:
  std::string dir_;
  const Ruleset* rules_;
  mutable std::map<std::string, std::unique_ptr<RoomLayout>, std::less<>> cache_;
  // A file that failed once keeps failing with the same message, without being read again.
  mutable std::map<std::string, std::string, std::less<>> errors_;
};

}  // namespace ritmo
