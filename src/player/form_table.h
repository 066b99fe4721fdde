// The forms' tuning, one row per form. Speeds are pixels per frame, pulls pixels per frame per
// frame; a negative vertical speed moves up.
#pragma once

#include <array>
#include <optional>

#include "kinds/groups.h"
#include "kinds/kinds.h"
#include "kinds/roles.h"

namespace ritmo {

// How a form takes a contact with each kind it meets.
enum class Reaction : std::uint8_t {
  None,  // passes through
  Land,  // the landing move
  Die,   // turns into the dead avatar
  Pad,   // its vertical speed becomes the pad's value for the form
};

// Unless its row says otherwise, a form lands on the ground, passes through the walls and dies on
// every other kind it meets; every form leaves by the exit.
struct FormContacts {
  Kind form;
  Reaction ground = Reaction::Land;
  Reaction walls = Reaction::None;
  Reaction hazards = Reaction::Die;
  Reaction low_spike = Reaction::Die;
  Reaction air_hazard = Reaction::Die;
  Reaction pads = Reaction::Die;
};

inline constexpr std::array<FormContacts, 11> kFormContacts = {{
    {.form = Kind::NORMAL, .air_hazard = Reaction::None, .pads = Reaction::Pad},
    {.form = Kind::ANTI_NORMAL, .air_hazard = Reaction::None, .pads = Reaction::Pad},
    {.form = role::robot, .air_hazard = Reaction::None, .pads = Reaction::Pad},
    {.form = Kind::GRAVITY_READY_1, .air_hazard = Reaction::None, .pads = Reaction::Pad},
    {.form = Kind::GRAVITY_READY_2, .air_hazard = Reaction::None, .pads = Reaction::Pad},
    {.form = role::ship, .pads = Reaction::None},
    {.form = Kind::nave_locasss},
    {.form = Kind::Nuve_voladora, .low_spike = Reaction::None},
    {.form = role::arrow,
     .ground = Reaction::Die,
     .walls = Reaction::Die,
     .low_spike = Reaction::None},
    {.form = role::fast_arrow, .walls = Reaction::Land, .low_spike = Reaction::None},
    {.form = role::reversed_arrow,
     .ground = Reaction::Die,
     .walls = Reaction::Die,
     .low_spike = Reaction::None},
}};

// The landing move never travels further than this in one frame.
inline constexpr double kLandingReach = 12;

enum class JumpFrom : std::uint8_t { Nowhere, Floor, Ceiling };

// Forms whose per-frame step sets their pull from a ground test and caps their fall: the five
// ground forms and the two ships.
struct PulledForm {
  Kind form;
  double pull;  // while the place 1 pixel below is free; none otherwise
  double pull_direction = kDownward;
  double cap;  // on the downward vertical speed
  // The held control jumps while a solid kind is just below (Floor) or just above (Ceiling).
  JumpFrom jump_from = JumpFrom::Nowhere;
  double jump_speed = 0;  // the vertical speed of that jump
  std::optional<Image> press_image = std::nullopt;
  std::optional<double> press_speed = std::nullopt;     // a press sets the vertical speed to this
  std::optional<Kind> press_turns_into = std::nullopt;  // and then turns the form into this one
  double springboard = 0;  // O_SALTO_01 sets the vertical speed to this
  double drop_pad = 0;     // OSALTOBAJO_01 sets it to this
  std::optional<Image> landing_image = std::nullopt;
  std::optional<Kind> trail = std::nullopt;
};

inline constexpr std::array<PulledForm, 7> kPulledForms = {{
    {.form = Kind::NORMAL,
     .pull = 3.5,
     .cap = 20,
     .jump_from = JumpFrom::Floor,
     .jump_speed = -23,
     .springboard = -30,
     .drop_pad = 30},
    {.form = Kind::ANTI_NORMAL,
     .pull = 2.5,
     .pull_direction = kUpward,
     .cap = 20,
     .jump_from = JumpFrom::Ceiling,
     .jump_speed = 22,
     .springboard = 30,
     .drop_pad = -30},
    {.form = role::robot,
     .pull = 4,
     .cap = 40,
     .jump_from = JumpFrom::Floor,
     .jump_speed = -30,
     .press_image = Image::loca03,
     .springboard = -35,
     .drop_pad = 77,
     .landing_image = Image::loca_01},
    {.form = Kind::GRAVITY_READY_1,
     .pull = 3.5,
     .cap = 40,
     .press_speed = -1,
     .press_turns_into = Kind::GRAVITY_READY_2,
     .springboard = -65,
     .drop_pad = 65,
     .trail = Kind::O_TRAIL_07},
    {.form = Kind::GRAVITY_READY_2,
     .pull = 2.5,
     .pull_direction = kUpward,
     .cap = 40,
     .press_turns_into = Kind::GRAVITY_READY_1,
     .springboard = -45,
     .drop_pad = 45,
     .trail = Kind::O_TRAIL_04},
    // Pads do not throw the ships: one passes them, the other dies on them.
    {.form = role::ship, .pull = 1.5, .cap = 44, .press_speed = -17, .trail = Kind::O_TRAIL_01},
    {.form = Kind::nave_locasss,
     .pull = 1.5,
     .pull_direction = kUpward,
     .cap = 44,
     .press_speed = 17,
     .trail = Kind::O_TRAIL_05},
}};

// The flying cloud: pulled up while the control is held, down otherwise, with no cap and no
// ground test.
struct CloudForm {
  Kind form;
  double pull;
  Kind trail;
};
inline constexpr CloudForm kCloud = {
    .form = Kind::Nuve_voladora, .pull = 1, .trail = Kind::O_TRAIL_06};

// Forms steered straight up or down at a constant speed, with no pull and no inertia.
struct ArrowForm {
  Kind form;
  double speed;
  double released_direction = kDownward;  // set again at the end of every frame
  double held_direction = kUpward;        // while the control is held
  Image held_image, released_image;
  Kind trail;
};
inline constexpr std::array<ArrowForm, 3> kArrowForms = {{
    {.form = role::arrow,
     .speed = 10,
     .held_image = Image::S_PLAYER_05,
     .released_image = Image::S_PLAYER_06,
     .trail = Kind::O_TRAIL_02},
    {.form = role::fast_arrow,
     .speed = 17,
     .held_image = Image::sprite118,
     .released_image = Image::sprite119,
     .trail = Kind::O_TRAIL_03},
    {.form = role::reversed_arrow,
     .speed = 10,
     .released_direction = kUpward,
     .held_direction = kDownward,
     .held_image = Image::sprite219,
     .released_image = Image::sprite218,
     .trail = Kind::O_TRAIL_08},
}};

}  // namespace ritmo
