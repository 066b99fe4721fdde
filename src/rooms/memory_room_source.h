// Room files' texts handed over by name (the page fetches them all at start), standing for the
// files of one folder: messages name room NAME's file FOLDER/NAME.tmj.
#pragma once

#include <map>
#include <string>

#include "rooms/room_source.h"

namespace ritmo {

class MemoryRoomSource : public RoomSource {
 public:
  explicit MemoryRoomSource(std::string folder) : folder_(std::move(folder)) {}
  // Replaces any earlier text of the same room: a cache over this source must forget it too.
  void set_text(const std::string& name, std::string text) { texts_[name] = std::move(text); }
  RoomText fetch(const std::string& name) const override;

 private:
  std::string folder_;
  std::map<std::string, std::string, std::less<>> texts_;
};

}  // namespace ritmo
