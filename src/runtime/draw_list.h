// What one frame draws, in order, for any front end to render: the background, then smoke
// puffs, then every instance.
#pragma once

#include <vector>

#include "runtime/instance.h"
#include "runtime/room_layout.h"

namespace ritmo {

struct Sprite {
  ImageId image = kNoImage;
  int frame = 0;
  double x = 0, y = 0;
  double xscale = 1, yscale = 1, angle = 0;
  bool mirrored = false;
  Color tint = kWhite;
  double alpha = 1;
  InstanceId instance = kNoInstance;  // so that front ends can interpolate between two frames
};

enum class PuffSize { Small, Medium, Large };

struct SmokePuff {
  double x = 0, y = 0;
  PuffSize size = PuffSize::Medium;
  Color color = kWhite;
  int age = 0;  // frames since it started
  friend bool operator==(const SmokePuff&, const SmokePuff&) = default;
};

inline constexpr int kSmokePuffLifetime = 20;

struct DrawList {
  RoomLook look;
  std::vector<SmokePuff> puffs;
  std::vector<Sprite> sprites;
  void clear() { puffs.clear(), sprites.clear(); }
};

}  // namespace ritmo
