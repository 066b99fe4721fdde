// The kind groups that the rules name: the form set, the scrolling set, the trails, and the
// roles the forms react to.
#pragma once

#include <array>
#include <optional>

#include "kinds/kinds.h"
#include "kinds/roles.h"
#include "runtime/ids.h"

namespace ritmo {

// The eleven forms of the avatar.
inline constexpr std::array<Kind, 11> kForms = {
    Kind::NORMAL,          Kind::ANTI_NORMAL, role::robot,         Kind::GRAVITY_READY_1,
    Kind::GRAVITY_READY_2, role::ship,        Kind::nave_locasss,  Kind::Nuve_voladora,
    role::arrow,           role::fast_arrow,  role::reversed_arrow};

// The 71 kinds that move with the level and that every speed trigger re-aims.
inline constexpr std::array<Kind, 71> kScrolling = {
    // speed and reverse triggers
    role::speed_15, Kind::EL_CAMBIO_X1, role::speed_29, role::speed_36, role::speed_43,
    role::speed_50, role::reverse_trigger,
    // portals
    Kind::O_NORMALSITO, role::anti_normal_portal, role::robot_portal, Kind::O_BOLA_GRAVITY,
    Kind::O_NAVESITA, Kind::Nave_oca_change, Kind::navelsita, Kind::O_FLECHITA,
    role::fast_arrow_portal, Kind::O_FLECHITA_ALREVEES_CHANGE_BIEN_CABRON,
    // background and colour triggers
    Kind::COLOR_ALEATORIO, Kind::CAMBIAR_BG_01, Kind::CAMBIAR_A_BG_02, Kind::CAMBIAR_A_BG_NEGRO,
    Kind::BG_ra_color_,
    // floor strip
    Kind::O_PISO_01,
    // progress markers and a guide
    Kind::dies_mas, Kind::veinte_mas, Kind::treinta_mas, Kind::cuarenta_mas, Kind::cincuena_maas,
    Kind::sesenta_mas, Kind::setenta_mas, Kind::ochentamas, Kind::nmoven_ta_mas, Kind::cien_mas,
    Kind::O_GUIA_01,
    // deadly kinds with handlers
    role::saw, role::spiked_ball, role::bomb,
    // decorations, counter chain, level end, rhythm section
    Kind::O_DOBLE_01, role::leaver, Kind::O_DECO_01, Kind::NEXT_LEVEL_FINAL, role::note,
    role::rhythm_on, role::rhythm_off,
    // ground, deadly, wall, pad, exit and token kinds without handlers
    role::ground_block, Kind::O_PICO_02, Kind::O_PICO_05, Kind::flecha_azul, Kind::flecha_roja,
    Kind::O_SALTO_01, Kind::OSALTOBAJO_01, Kind::death_sufle, Kind::change_teleport,
    // plain scenery
    Kind::O_PICO_04, Kind::O_ABAJO, Kind::O_DECO_02, Kind::O_DECO_03, Kind::O_DECO_04,
    Kind::O_DECO_05, Kind::deco2_chiqui, Kind::O_L_COMPLET, Kind::lictd, Kind::lendo,
    Kind::LNEDOG_RED, Kind::preguntamen_xd, role::scenery_triangle, role::scenery_dots,
    role::scenery_cross, role::scenery_hexagon, role::scenery_zigzag, role::scenery_star};

// The speed at which every scrolling kind starts: leftward, in pixels per frame.
inline constexpr double kBaseScrollSpeed = 15;
inline constexpr double kLeftward = 180;
inline constexpr double kRightward = 0;
inline constexpr double kUpward = 90;
inline constexpr double kDownward = 270;

struct TrailKind {
  Kind kind;
  double speed;       // leftward, pixels per frame, for the particle's whole life
  bool swept = true;  // whether the sweepers destroy it
};
inline constexpr std::array<TrailKind, 8> kTrails = {{
    {.kind = Kind::O_TRAIL_01, .speed = 10},
    {.kind = Kind::O_TRAIL_02, .speed = 17},
    {.kind = Kind::O_TRAIL_03, .speed = 20},
    {.kind = Kind::O_TRAIL_04, .speed = 10},
    {.kind = Kind::O_TRAIL_05, .speed = 20},
    {.kind = Kind::O_TRAIL_06, .speed = 10},
    {.kind = Kind::O_TRAIL_07, .speed = 10},
    {.kind = Kind::O_TRAIL_08, .speed = 17, .swept = false},
}};

// What the forms meet. Every form reacts to these kinds in its own way (the form table).
inline constexpr std::array<Kind, 2> kGround = {Kind::O_PISO_01, role::ground_block};
inline constexpr std::array<Kind, 2> kWalls = {Kind::flecha_azul, Kind::flecha_roja};
inline constexpr std::array<Kind, 2> kPads = {Kind::O_SALTO_01, Kind::OSALTOBAJO_01};
// Deadly to every form.
inline constexpr std::array<Kind, 4> kHazards = {role::saw, role::spiked_ball, role::bomb,
                                                 Kind::O_PICO_02};
inline constexpr Kind kLowSpike = Kind::O_PICO_05;         // deadly to ground forms and ships
inline constexpr Kind kAirHazard = Kind::O_HAZARD_AIR_01;  // deadly to all but ground forms
inline constexpr Kind kExit = Kind::death_sufle;
// Solid: what the forms land on and their free-place tests look for.
inline constexpr std::array<Kind, 4> kSolid = {Kind::O_PISO_01, role::ground_block,
                                               Kind::flecha_azul, Kind::flecha_roja};

template <std::size_t N>
KindSet kind_set(const std::array<Kind, N>& kinds) {
  KindSet s;
  for (Kind k : kinds) s.set(id(k));
  return s;
}

bool is_form(Kind k);
bool is_form(KindId k);

}  // namespace ritmo
