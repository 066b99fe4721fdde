// The room files of a folder: room NAME is the file NAME.tmj. Names that could lead outside the
// folder are refused before any file is opened.
#pragma once

#include <string>

#include "rooms/room_source.h"

namespace ritmo {

class FolderRoomSource : public RoomSource {
 public:
  explicit FolderRoomSource(std::string folder) : folder_(std::move(folder)) {}
  RoomText fetch(const std::string& name) const override;

 private:
  std::string folder_;
};

}  // namespace ritmo
