// Start markers, which a spawn token turns into the avatar, and the portals that change its form.
#pragma once

#include <array>

#include "kinds/kinds.h"
#include "kinds/roles.h"
#include "runtime/ruleset.h"

namespace ritmo {

struct StartMarker {
  Kind marker, form;
};
inline constexpr std::array<StartMarker, 8> kStartMarkers = {{
    {.marker = Kind::TELEP_NORMAL, .form = Kind::NORMAL},
    {.marker = Kind::TELEP_ANTINORMAL, .form = Kind::ANTI_NORMAL},
    {.marker = Kind::TELEP_ROBOT, .form = role::robot},
    {.marker = role::gravity_ball_start, .form = Kind::GRAVITY_READY_1},
    {.marker = Kind::TELEP__FLECHA, .form = role::arrow},
    {.marker = role::fast_arrow_start, .form = role::fast_arrow},
    {.marker = Kind::tELEP_FLECHA_ALREVES_XD, .form = role::reversed_arrow},
    {.marker = role::cloud_start, .form = Kind::Nuve_voladora},
}};

enum class PortalWay : std::uint8_t {
  Turning,    // the portal goes; the avatar turns into the form where it is, keeping its motion
  Replacing,  // the avatar goes; the portal turns into the form where the portal is
};

struct Portal {
  Kind portal, form;
  PortalWay way = PortalWay::Turning;
  bool ignores_own_form = false;  // passes the avatar that already has the portal's form
};
inline constexpr std::array<Portal, 10> kPortals = {{
    {.portal = Kind::O_NORMALSITO, .form = Kind::NORMAL},
    {.portal = role::anti_normal_portal, .form = Kind::ANTI_NORMAL},
    {.portal = role::robot_portal, .form = role::robot},
    {.portal = Kind::O_BOLA_GRAVITY, .form = Kind::GRAVITY_READY_1},
    {.portal = Kind::O_NAVESITA, .form = role::ship},
    {.portal = Kind::Nave_oca_change, .form = Kind::nave_locasss, .ignores_own_form = true},
    {.portal = Kind::navelsita, .form = Kind::Nuve_voladora},
    {.portal = Kind::O_FLECHITA, .form = role::arrow, .way = PortalWay::Replacing},
    {.portal = role::fast_arrow_portal, .form = role::fast_arrow, .way = PortalWay::Replacing},
    {.portal = Kind::O_FLECHITA_ALREVEES_CHANGE_BIEN_CABRON,
     .form = role::reversed_arrow,
     .way = PortalWay::Replacing},
}};

void register_portals(Ruleset& rules);

}  // namespace ritmo
