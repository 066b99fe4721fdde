// The forms' tuning, one row per form. Speeds are pixels per frame, pulls pixels per frame per
// frame; a negative vertical speed moves up.
#pragma once

#include <array>
#include <limits>
#include <optional>

#include "kinds/groups.h"
#include "kinds/kinds.h"

namespace ritmo {

// How a form takes a contact with each kind it meets.
enum class Reaction : std::uint8_t {
  None,  // passes through
  Land,  // the landing move
  Die,   // turns into the dead avatar
  Pad,   // its vertical speed becomes the pad's value for the form
};

struct FormContacts {
  Kind form;
  Reaction ground, walls, hazards, low_spike, air_hazard, pads;
};

// Which kinds are deadly to which form, and which it lands on; every form leaves by the exit.
inline constexpr std::array<FormContacts, 11> kFormContacts = {{
    //                      ground           walls            hazards        low spike
    //                      air hazard       pads
    {Kind::NORMAL, Reaction::Land, Reaction::None, Reaction::Die, Reaction::Die, Reaction::None,
     Reaction::Pad},
    {Kind::ANTI_NORMAL, Reaction::Land, Reaction::None, Reaction::Die, Reaction::Die,
     Reaction::None, Reaction::Pad},
    {Kind::object148, Reaction::Land, Reaction::None, Reaction::Die, Reaction::Die, Reaction::None,
     Reaction::Pad},
    {Kind::GRAVITY_READY_1, Reaction::Land, Reaction::None, Reaction::Die, Reaction::Die,
     Reaction::None, Reaction::Pad},
    {Kind::GRAVITY_READY_2, Reaction::Land, Reaction::None, Reaction::Die, Reaction::Die,
     Reaction::None, Reaction::Pad},
    {Kind::object48, Reaction::Land, Reaction::None, Reaction::Die, Reaction::Die, Reaction::Die,
     Reaction::None},
    {Kind::nave_locasss, Reaction::Land, Reaction::None, Reaction::Die, Reaction::Die,
     Reaction::Die, Reaction::Die},
    {Kind::Nuve_voladora, Reaction::Land, Reaction::None, Reaction::Die, Reaction::None,
     Reaction::Die, Reaction::Die},
    {Kind::object25, Reaction::Die, Reaction::Die, Reaction::Die, Reaction::None, Reaction::Die,
     Reaction::Die},
    {Kind::object168, Reaction::Land, Reaction::Land, Reaction::Die, Reaction::None, Reaction::Die,
     Reaction::Die},
    {Kind::object228, Reaction::Die, Reaction::Die, Reaction::Die, Reaction::None, Reaction::Die,
     Reaction::Die},
}};

inline constexpr double kNoCap = std::numeric_limits<double>::infinity();
// The landing move never travels further than this in one frame.
inline constexpr double kLandingReach = 12;

enum class JumpFrom : std::uint8_t { Nowhere, Floor, Ceiling };

// Forms whose per-frame step sets their pull from a ground test and caps their fall: the five
// ground forms and the two ships.
struct PulledForm {
  Kind form;
  double pull;            // while the place 1 pixel below is free; none otherwise
  double pull_direction;  // kDownward or kUpward
  double cap;             // on the downward vertical speed
  JumpFrom jump_from;     // held control: jumps while a solid kind is just below or above
  double jump_speed;      // the vertical speed of that jump
  std::optional<Image> press_image;
  std::optional<double> press_speed;     // a press sets the vertical speed to this
  std::optional<Kind> press_turns_into;  // and then turns the form into this one
  double springboard;                    // O_SALTO_01 sets the vertical speed to this
  double drop_pad;                       // OSALTOBAJO_01 sets it to this
  std::optional<Image> landing_image;
  std::optional<Kind> trail;
};

inline constexpr std::array<PulledForm, 7> kPulledForms = {{
    {Kind::NORMAL, 3.5, kDownward, 20, JumpFrom::Floor, -23, {}, {}, {}, -30, 30, {}, {}},
    {Kind::ANTI_NORMAL, 2.5, kUpward, 20, JumpFrom::Ceiling, 22, {}, {}, {}, 30, -30, {}, {}},
    {Kind::object148,
     4,
     kDownward,
     40,
     JumpFrom::Floor,
     -30,
     Image::loca03,
     {},
     {},
     -35,
     77,
     Image::loca_01,
     {}},
    {Kind::GRAVITY_READY_1,
     3.5,
     kDownward,
     40,
     JumpFrom::Nowhere,
     0,
     {},
     -1,
     Kind::GRAVITY_READY_2,
     -65,
     65,
     {},
     Kind::O_TRAIL_07},
    {Kind::GRAVITY_READY_2,
     2.5,
     kUpward,
     40,
     JumpFrom::Nowhere,
     0,
     {},
     {},
     Kind::GRAVITY_READY_1,
     -45,
     45,
     {},
     Kind::O_TRAIL_04},
    // Pads do not throw the ships: one passes them, the other dies on them.
    {Kind::object48,
     1.5,
     kDownward,
     44,
     JumpFrom::Nowhere,
     0,
     {},
     -17,
     {},
     0,
     0,
     {},
     Kind::O_TRAIL_01},
    {Kind::nave_locasss,
     1.5,
     kUpward,
     44,
     JumpFrom::Nowhere,
     0,
     {},
     17,
     {},
     0,
     0,
     {},
     Kind::O_TRAIL_05},
}};

// The flying cloud: pulled up while the control is held, down otherwise, with no cap and no
// ground test.
struct CloudForm {
  Kind form;
  double pull;
  Kind trail;
};
inline constexpr CloudForm kCloud = {Kind::Nuve_voladora, 1, Kind::O_TRAIL_06};

// Forms steered straight up or down at a constant speed, with no pull and no inertia.
struct ArrowForm {
  Kind form;
  double speed;
  double released_direction;  // set again at the end of every frame
  double held_direction;      // while the control is held
  Image held_image, released_image;
  Kind trail;
};
inline constexpr std::array<ArrowForm, 3> kArrowForms = {{
    {Kind::object25, 10, kDownward, kUpward, Image::S_PLAYER_05, Image::S_PLAYER_06,
     Kind::O_TRAIL_02},
    {Kind::object168, 17, kDownward, kUpward, Image::sprite118, Image::sprite119, Kind::O_TRAIL_03},
    {Kind::object228, 10, kUpward, kDownward, Image::sprite219, Image::sprite218, Kind::O_TRAIL_08},
}};

}  // namespace ritmo
