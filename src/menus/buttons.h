// The menu buttons. Each has one handler, on the left mouse button over it: held over (every
// frame the button is down with the pointer inside, so sliding onto it with the button down
// counts) or released over (once, on the release, wherever the press began).
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "kinds/kinds.h"
#include "kinds/roles.h"
#include "runtime/input.h"
#include "runtime/ruleset.h"

namespace ritmo {

inline constexpr std::string_view kMainMenu = "MENU_01";

enum class ButtonEffect : std::uint8_t {
  GoToRoom,
  BackToMenu,  // stops the level tracks first: the only button that touches the music
  Quit,
};

struct MenuButton {
  Kind kind;
  Edge edge;  // Edge::Held or Edge::Released, always over the button
  ButtonEffect effect;
  std::string_view room;  // for GoToRoom
};

inline constexpr std::array<MenuButton, 14> kMenuButtons = {{
    {role::fade_button, Edge::Held, ButtonEffect::GoToRoom, "FADE"},
    {role::level_5_button, Edge::Held, ButtonEffect::GoToRoom, "LVL_05_ROOM"},
    {role::level_7_button, Edge::Released, ButtonEffect::GoToRoom, "LVL_07_ROOM"},
    {role::level_9_button, Edge::Released, ButtonEffect::GoToRoom, "LVL_09_ROOM"},
    {role::circuit_button, Edge::Released, ButtonEffect::GoToRoom, "LVL_07_ELECTROMAN_ADVENTURES"},
    {role::drop_button, Edge::Released, ButtonEffect::GoToRoom, "LVL_06_DROP_THE_BASE"},
    {Kind::FACIL_01, Edge::Held, ButtonEffect::GoToRoom, "LIFE"},
    {Kind::INSANO_01, Edge::Released, ButtonEffect::GoToRoom, "ESPECTRE"},
    {Kind::DIFICIL_02, Edge::Held, ButtonEffect::GoToRoom, "LIFT"},
    {Kind::INSANO_02, Edge::Released, ButtonEffect::GoToRoom, "PENTAKILL"},
    {Kind::FANTASIA_01, Edge::Released, ButtonEffect::GoToRoom, "MEGALOVANIA"},
    {Kind::ATRAS_AL_MENU, Edge::Released, ButtonEffect::BackToMenu, kMainMenu},
    {Kind::O_INFO, Edge::Released, ButtonEffect::GoToRoom, "MENU_INFO"},
    {Kind::O_END_GAME, Edge::Held, ButtonEffect::Quit, {}},
}};

// The room a button of `kind` opens, if it is a button that opens one.
std::optional<std::string_view> room_opened_by(KindId kind);

void register_buttons(Ruleset& rules);

}  // namespace ritmo
