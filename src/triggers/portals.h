// Start markers, which a spawn token turns into the avatar, and the portals that change its form.
#pragma once

#include <array>

#include "kinds/kinds.h"
#include "runtime/ruleset.h"

namespace ritmo {

struct StartMarker {
  Kind marker, form;
};
inline constexpr std::array<StartMarker, 8> kStartMarkers = {{
    {.marker = Kind::TELEP_NORMAL, .form = Kind::NORMAL},
    {.marker = Kind::TELEP_ANTINORMAL, .form = Kind::ANTI_NORMAL},
    {.marker = Kind::TELEP_ROBOT, .form = Kind::object148},
    {.marker = Kind::object286, .form = Kind::GRAVITY_READY_1},
    {.marker = Kind::TELEP__FLECHA, .form = Kind::object25},
    {.marker = Kind::object184, .form = Kind::object168},
    {.marker = Kind::tELEP_FLECHA_ALREVES_XD, .form = Kind::object228},
    {.marker = Kind::object226, .form = Kind::Nuve_voladora},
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
    {.portal = Kind::object176, .form = Kind::ANTI_NORMAL},
    {.portal = Kind::object149, .form = Kind::object148},
    {.portal = Kind::O_BOLA_GRAVITY, .form = Kind::GRAVITY_READY_1},
    {.portal = Kind::O_NAVESITA, .form = Kind::object48},
    {.portal = Kind::Nave_oca_change, .form = Kind::nave_locasss, .ignores_own_form = true},
    {.portal = Kind::navelsita, .form = Kind::Nuve_voladora},
    {.portal = Kind::O_FLECHITA, .form = Kind::object25, .way = PortalWay::Replacing},
    {.portal = Kind::object170, .form = Kind::object168, .way = PortalWay::Replacing},
    {.portal = Kind::O_FLECHITA_ALREVEES_CHANGE_BIEN_CABRON,
     .form = Kind::object228,
     .way = PortalWay::Replacing},
}};

void register_portals(Ruleset& rules);

}  // namespace ritmo
