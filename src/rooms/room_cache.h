// Rooms read from a source on first use and kept. Rooms added by hand (a room file given on the
// command line) come first. Not safe to share between threads: find() fills the cache.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "rooms/room_source.h"
#include "runtime/room_layout.h"
#include "runtime/ruleset.h"

namespace ritmo {

class RoomCache : public RoomLibrary {
 public:
  // The cache reads from `source` for as long as it lives.
  RoomCache(const RoomSource& source, const Ruleset& rules) : source_(&source), rules_(&rules) {}
  RoomCache(const RoomSource&& source, const Ruleset& rules) = delete;

  const RoomLayout& add(RoomLayout room);
  // Drops what was read of room `name`, so that the next find() reads it from the source again.
  void forget(const std::string& name);
  const RoomLayout* find(const std::string& name, std::string* error) const override;

 private:
  const RoomLayout* read(const std::string& name, std::string* error) const;

  const RoomSource* source_;
  const Ruleset* rules_;
  mutable std::map<std::string, std::unique_ptr<RoomLayout>, std::less<>> rooms_;
  // A room that failed once keeps failing with the same message, without being read again.
  mutable std::map<std::string, std::string, std::less<>> errors_;
};

}  // namespace ritmo
