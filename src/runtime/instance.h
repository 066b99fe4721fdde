// One live object of a kind: position, velocity, gravity, timer, image state and variables.
#pragma once

#include <cstdint>

#include "runtime/direction.h"
#include "runtime/ids.h"

namespace ritmo {

struct ImageState {
  ImageId image = kNoImage;
  double index = 0;  // animation frame, advancing by `speed` per game frame
  double speed = 1;
  double xscale = 1, yscale = 1;
  double angle = 0;  // degrees counterclockwise
  bool mirrored = false;
  Color tint = kWhite;
  double alpha = 1;
  friend bool operator==(const ImageState&, const ImageState&) = default;
};

class World;

// A world holds its instances in slots, in id order; an id whose instance is gone has none.
inline constexpr std::uint32_t kNoSlot = 0xffffffffu;

struct Instance {
  InstanceId id = kNoInstance;
  KindId kind = 0;
  bool alive = true;  // read only: World::destroy ends an instance

  double hspeed = 0, vspeed = 0;
  double gravity = 0, gravity_direction = 270;
  int timer = -1;  // -1 while unarmed
  ImageState look;
  int ccolor = 0;  // the hue a colour trigger last picked

  double x() const { return x_; }
  double y() const { return y_; }
  double previous_x() const { return xprev_; }
  double previous_y() const { return yprev_; }

  // Velocity as speed and direction; both views describe the one velocity.
  double direction() const { return direction_; }
  void set_hspeed(double h) { hspeed = h, remember_direction(); }
  void set_vspeed(double v) { vspeed = v, remember_direction(); }
  void set_velocity(double h, double v) { hspeed = h, vspeed = v, remember_direction(); }
  void set_motion(double direction, double speed) {
    const Heading u = heading(direction);
    hspeed = u.dx * speed, vspeed = u.dy * speed, direction_ = direction;
  }
  void stop() { hspeed = vspeed = 0; }
  void set_gravity(double amount, double direction) {
    gravity = amount, gravity_direction = direction;
  }

  // Shows an image from its first frame, advancing one image frame per game frame.
  void show(ImageId image) { look.image = image, look.index = 0, look.speed = 1; }

  friend bool operator==(const Instance&, const Instance&) = default;

 private:
  friend class World;
  friend class ScrollRiders;
  friend class PlaceIndex;
  friend class ViewIndex;
  void remember_direction() {
    if (hspeed != 0 || vspeed != 0) direction_ = direction_of(hspeed, vspeed);
  }
  // Position changes go through the world, which keeps its contact index in step.
  double x_ = 0, y_ = 0, xprev_ = 0, yprev_ = 0;
  double direction_ = 0;
  // While the instance rides with the world's scroll group its position and animation frame are
  // stored as of the motion and animation counts here and brought up to date when read.
  // Bookkeeping, not state: two instances compare equal whatever it holds.
  struct Lag {
    bool riding = false;
    std::uint8_t group = 0;
    std::uint64_t moves = 0, ticks = 0;
    friend bool operator==(const Lag&, const Lag&) { return true; }
  };
  Lag lag_;
};

}  // namespace ritmo
