// Builds small rooms of the game's own kinds and runs them: a floor here, a marker there, the
// avatar in some form, and input by frame.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "game/game_rules.h"
#include "kinds/kinds.h"
#include "kinds/roles.h"
#include "runtime/world.h"

namespace ritmo::testing {

class Level {
 public:
  explicit Level(std::string name = "TEST") { layout_.name = std::move(name); }

  // Places one instance; returns its id in the running world (ids follow placement order when
  // no creation handler makes instances of its own).
  Level& put(Kind kind, double x, double y) {
    layout_.placements.push_back({id(kind), x, y, 0});
    return *this;
  }
  // A row of floor strips whose top edge is at `top`, from x0 to x1.
  Level& floor(double top, double x0 = -400, double x1 = 2000, Kind kind = Kind::O_PISO_01);
  // The same row hung overhead: its bottom edge is at `bottom`.
  Level& ceiling(double bottom, double x0 = -400, double x1 = 2000, Kind kind = Kind::O_PISO_01);

  // Starts the room and runs its first frame with `input`.
  World& start(const FrameInput& input = {});
  // Other rooms that handlers may go to.
  Level& also(RoomLayout room);

  World& world() { return *world_; }
  const RoomLayout& layout() const { return layout_; }

  // The first live instance of a kind, or nullptr.
  const Instance* find(Kind kind) const;
  const Instance& the(Kind kind) const;

  // Steps one frame with the control (Up) held or not.
  void step(bool up_held = false);
  void step(const FrameInput& input);

 private:
  RoomLayout layout_;
  RoomSet rooms_;
  std::unique_ptr<World> world_;
  bool up_was_held_ = false;
};

// The rooms of one level, with an empty main menu to leave for, and fresh starts of the level
// as the solver takes them: begun, not stepped.
class Course {
 public:
  explicit Course(const RoomLayout& level) : room_(&rooms_.add(level)) {
    RoomLayout menu;
    menu.name = "MENU_01";
    rooms_.add(menu);
  }
  World start() const {
    World world(game_rules(), &rooms_, 0);
    world.begin(*room_);
    return world;
  }

 private:
  RoomSet rooms_;
  const RoomLayout* room_;
};

FrameInput up(bool held, bool was_held);

// How many events of a type the world's last frame produced.
std::size_t events_of(const World& w, EventType type);

// The frame's input with the left button's state added to it.
FrameInput with_mouse(FrameInput in, bool held, bool was_held);

// Steps one frame per entry, the control (Up) held or not, and returns how far `who` moved down
// in each frame (negative is up).
std::vector<double> vertical_moves(Level& level, InstanceId who, const std::vector<bool>& held);

// The eleven forms of the avatar, written out here rather than taken from the game's own list, so
// that a form missing there shows up as a failing case.
// Where the level tests stage the avatar: placed first, so it has the first id, in a column of
// its own, with open air at kAir. A form is one cell of this size.
inline constexpr InstanceId kAvatar = 1;
inline constexpr double kX = 200;
inline constexpr double kAir = 300;
inline constexpr double kFormSize = 40;

inline constexpr std::array<Kind, 11> kEveryForm = {
    Kind::NORMAL,          Kind::ANTI_NORMAL, role::robot,         Kind::GRAVITY_READY_1,
    Kind::GRAVITY_READY_2, role::ship,        Kind::nave_locasss,  Kind::Nuve_voladora,
    role::arrow,           role::fast_arrow,  role::reversed_arrow};

}  // namespace ritmo::testing
