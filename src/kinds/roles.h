// Names for the kinds whose catalogue names say nothing of what they are. Room files, the
// simulator and the level tools (which read kind_list.h and art.cpp) keep the catalogue names;
// the game's code says which role it means.
#pragma once

#include "kinds/kinds.h"

namespace ritmo::role {

// Forms of the avatar.
inline constexpr Kind robot = Kind::object148;
inline constexpr Kind ship = Kind::object48;  // pushed up by each press; nave_locasss, down
inline constexpr Kind arrow = Kind::object25;
inline constexpr Kind fast_arrow = Kind::object168;
inline constexpr Kind reversed_arrow = Kind::object228;  // climbs when released, dives when held

// The dead avatar's debris, and the objects that end a run by themselves.
inline constexpr Kind death_debris = Kind::object192;
inline constexpr Kind instant_restart = Kind::object191;
inline constexpr Kind black_hole = Kind::object196;  // swallows the dead avatar and the cube

// Ground and deadly kinds.
inline constexpr Kind ground_block = Kind::object206;
inline constexpr Kind saw = Kind::object188;
inline constexpr Kind spiked_ball = Kind::object189;  // puffs smoke and brings a blade halo
inline constexpr Kind bomb = Kind::object123;         // also punishes a pressed receptor

// Speed triggers by the leftward speed they set, and the trigger that reverses the level.
inline constexpr Kind speed_15 = Kind::object177;
inline constexpr Kind speed_29 = Kind::object172;
inline constexpr Kind speed_36 = Kind::object173;
inline constexpr Kind speed_43 = Kind::object174;
inline constexpr Kind speed_50 = Kind::object175;
inline constexpr Kind reverse_trigger = Kind::object178;

// Start markers and portals, by the form they give.
inline constexpr Kind gravity_ball_start = Kind::object286;
inline constexpr Kind fast_arrow_start = Kind::object184;
inline constexpr Kind cloud_start = Kind::object226;
inline constexpr Kind anti_normal_portal = Kind::object176;
inline constexpr Kind robot_portal = Kind::object149;
inline constexpr Kind fast_arrow_portal = Kind::object170;

// A random-colour trigger that keeps the base speed (only the reverse trigger re-aims it) and
// turns at the turn cues.
inline constexpr Kind wandering_colour = Kind::object182;
inline constexpr Kind blue_theme = Kind::object187;  // TEMA_MORADO is the purple one

// The progress display, and the guides that turn when the avatar touches them.
inline constexpr Kind progress_display = Kind::object242;
inline constexpr Kind still_guide = Kind::object154;
inline constexpr Kind fast_guide = Kind::object145;

// Decorations.
inline constexpr Kind blade_halo = Kind::object190;  // spins around a spiked ball
inline constexpr Kind leaver = Kind::object151;      // leaves a mark where it starts
inline constexpr Kind left_mark = Kind::object193;

// The counter chain's display, and the star that becomes the finale.
inline constexpr Kind chain_display = Kind::object218;
inline constexpr Kind waiting_finale = Kind::object220;

// The door to the secret room and the other trail sweeper.
inline constexpr Kind secret_door = Kind::object181;
inline constexpr Kind trail_sweeper = Kind::object185;

// The rhythm section: receptors by direction and state, the note, and the objects that switch
// the section on and off.
inline constexpr Kind left_inactive = Kind::object156;
inline constexpr Kind down_inactive = Kind::object157;
inline constexpr Kind right_inactive = Kind::object158;
inline constexpr Kind left_ready = Kind::object162;
inline constexpr Kind down_ready = Kind::object164;
inline constexpr Kind right_ready = Kind::object163;
inline constexpr Kind left_pressed = Kind::object165;
inline constexpr Kind down_pressed = Kind::object166;
inline constexpr Kind right_pressed = Kind::object167;
inline constexpr Kind note = Kind::object159;
inline constexpr Kind rhythm_on = Kind::object160;
inline constexpr Kind rhythm_off = Kind::object169;

// Menu buttons, by the label they show.
inline constexpr Kind fade_button = Kind::object90;
inline constexpr Kind level_5_button = Kind::object92;
inline constexpr Kind level_7_button = Kind::object93;
inline constexpr Kind level_9_button = Kind::object94;
inline constexpr Kind drop_button = Kind::object95;
inline constexpr Kind circuit_button = Kind::object96;

// Plain scenery, by its shape.
inline constexpr Kind scenery_triangle = Kind::object136;
inline constexpr Kind scenery_dots = Kind::object152;
inline constexpr Kind scenery_cross = Kind::object153;
inline constexpr Kind scenery_hexagon = Kind::object161;
inline constexpr Kind scenery_zigzag = Kind::object171;
inline constexpr Kind scenery_star = Kind::object186;

}  // namespace ritmo::role
