/*
 * Names placed objects for messages and keeps rooms in memory by name, reporting a failed lookup
 * as text.
 */
#include "runtime/room_layout.h"

#include "text/quoted_text.h"

namespace ritmo {

std::string object_place(const Placement& p) {
  const std::string object = "object " + std::to_string(p.source_id);
  return p.source.empty() ? object : shown_path(p.source) + ": " + object;
}

const RoomLayout& RoomSet::add(RoomLayout room) {
  auto& slot = rooms_[room.name];
  // A room already held under this name is destroyed here, which ends references that earlier
  // calls returned.
  slot = std::make_unique<RoomLayout>(std::move(room));
  return *slot;
}

const RoomLayout* RoomSet::find(const std::string& name, std::string* error) const {
  auto it = rooms_.find(name);
  if (it != rooms_.end()) return it->second.get();
  if (error) *error = "the game has no room " + quoted_text(name);
  return nullptr;
}

}  // namespace ritmo
