// A room library that the solver's threads can share: one lookup at a time. The rooms it hands
// out are read-only, so the worlds that hold them need no further care.
#pragma once

#include <mutex>
#include <string>

#include "runtime/room_layout.h"

namespace ritmo {

class SharedRooms : public RoomLibrary {
 public:
  explicit SharedRooms(const RoomLibrary& rooms) : rooms_(&rooms) {}
  const RoomLayout* find(const std::string& name, std::string* error) const override;

 private:
  const RoomLibrary* rooms_;
  mutable std::mutex mutex_;
};

}  // namespace ritmo
