/*
 * Answers find from the kept rooms, then from the kept errors, and only then fetches and parses,
 * keeping either outcome until add or forget changes it.
 */
#include "rooms/room_cache.h"

#include "rooms/room_reader.h"

namespace ritmo {

// Adding under a name already held destroys the earlier layout, and pointers to it with it; those
// to other rooms stay valid, as each layout has its own allocation.
const RoomLayout& RoomCache::add(RoomLayout room) {
  // Built before it takes a place, so that running out of memory leaves no empty entry.
  auto made = std::make_unique<RoomLayout>(std::move(room));
  errors_.erase(made->name);
  auto& slot = rooms_[made->name];
  slot = std::move(made);
  return *slot;
}

void RoomCache::forget(const std::string& name) {
  rooms_.erase(name);
  errors_.erase(name);
}

const RoomLayout* RoomCache::find(const std::string& name, std::string* error) const {
  if (const auto room = rooms_.find(name); room != rooms_.end()) return room->second.get();
  if (const auto known = errors_.find(name); known != errors_.end()) {
    if (error) *error = known->second;
    return nullptr;
  }
  return read(name, error);
}

const RoomLayout* RoomCache::read(const std::string& name, std::string* error) const {
  RoomText found = source_->fetch(name);
  std::string message = std::move(found.error);
  if (found.text) {
    RoomRead room = parse_room_named(*found.text, found.file, name, *rules_);
    if (room.room) {
      auto made = std::make_unique<RoomLayout>(std::move(*room.room));
      auto& slot = rooms_[name];
      slot = std::move(made);
      return slot.get();
    }
    message = std::move(room.error);
  }
  // The caller's copy is taken first, because the next line moves the message away.
  if (error) *error = message;
  errors_[name] = std::move(message);
  return nullptr;
}

}  // namespace ritmo
