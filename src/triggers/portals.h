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
    {Kind::TELEP_NORMAL, Kind::NORMAL},
    {Kind::TELEP_ANTINORMAL, Kind::ANTI_NORMAL},
    {Kind::TELEP_ROBOT, Kind::object148},
    {Kind::object286, Kind::GRAVITY_READY_1},
    {Kind::TELEP__FLECHA, Kind::object25},
    {Kind::object184, Kind::object168},
    {Kind::tELEP_FLECHA_ALREVES_XD, Kind::object228},
    {Kind::object226, Kind::Nuve_voladora},
}};

enum class PortalWay : std::uint8_t {
  Turning,    // the portal goes; the avatar turns into the form where it is, keeping its motion
  Replacing,  // the avatar goes; the portal turns into the form where the portal is
};

struct Portal {
  Kind portal, form;
  PortalWay way;
  bool ignores_own_form;  // passes the avatar that already has the portal's form
};
inline constexpr std::array<Portal, 10> kPortals = {{
    {Kind::O_NORMALSITO, Kind::NORMAL, PortalWay::Turning, false},
    {Kind::object176, Kind::ANTI_NORMAL, PortalWay::Turning, false},
    {Kind::object149, Kind::object148, PortalWay::Turning, false},
    {Kind::O_BOLA_GRAVITY, Kind::GRAVITY_READY_1, PortalWay::Turning, false},
    {Kind::O_NAVESITA, Kind::object48, PortalWay::Turning, false},
    {Kind::Nave_oca_change, Kind::nave_locasss, PortalWay::Turning, true},
    {Kind::navelsita, Kind::Nuve_voladora, PortalWay::Turning, false},
    {Kind::O_FLECHITA, Kind::object25, PortalWay::Replacing, false},
    {Kind::object170, Kind::object168, PortalWay::Replacing, false},
    {Kind::O_FLECHITA_ALREVEES_CHANGE_BIEN_CABRON, Kind::object228, PortalWay::Replacing, false},
}};

void register_portals(Ruleset& rules);

}  // namespace ritmo
