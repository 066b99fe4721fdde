/*
 * Forwards each lookup to the wrapped library while holding the mutex.
 */
#include "solver/shared_rooms.h"

namespace ritmo {

const RoomLayout* SharedRooms::find(const std::string& name, std::string* error) const {
  const std::lock_guard<std::mutex> lock(mutex_);
  return rooms_->find(name, error);
}

}  // namespace ritmo
