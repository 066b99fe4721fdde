// The keyboard and the game controllers as the game reads them: which keys are the game's
// buttons, and which controller buttons stand for which keys. Some targets have two or more
// sources (both Ctrl keys; Space beside Up; every face button of a controller): such a target is
// held while any of them is down.
#pragma once

#include <SDL.h>

#include <array>
#include <optional>

#include "runtime/input.h"

namespace ritmo {

template <class From, class To>
struct Binding {
  From from;
  To to;
};

template <class To>
struct HeldChange {
  To to;
  bool down;
};

template <class From, class To, std::size_t N>
class HeldMap {
 public:
  constexpr explicit HeldMap(const std::array<Binding<From, To>, N>& bindings)
      : bindings_(bindings) {}

  // The change of a target that a source going down or up makes, if any.
  std::optional<HeldChange<To>> on(From source, bool down) {
    for (std::size_t i = 0; i < N; ++i) {
      if (bindings_[i].from != source) continue;
      const To to = bindings_[i].to;
      const bool before = held(to);
      held_[i] = down;
      // A release the map never saw go down (the key was held when the window took the focus)
      // still lets go of the target: nothing is held that the player has let go of.
      if (!down && !held(to)) return HeldChange<To>{to, false};
      if (before == held(to)) return std::nullopt;
      return HeldChange<To>{to, down};
    }
    return std::nullopt;
  }
  // The window lost the keyboard, or a controller went: none of its sources is down any more.
  void forget() { held_ = {}; }

 private:
  bool held(To to) const {
    for (std::size_t i = 0; i < N; ++i)
      if (held_[i] && bindings_[i].to == to) return true;
    return false;
  }

  const std::array<Binding<From, To>, N>& bindings_;
  std::array<bool, N> held_{};
};

inline constexpr std::array<Binding<SDL_Keycode, Button>, 9> kKeyBindings = {{
    {SDLK_UP, Button::Up},
    {SDLK_SPACE, Button::Up},
    {SDLK_DOWN, Button::Down},
    {SDLK_LEFT, Button::Left},
    {SDLK_RIGHT, Button::Right},
    {SDLK_BACKSPACE, Button::Backspace},
    {SDLK_DELETE, Button::Delete},
    {SDLK_LCTRL, Button::Ctrl},
    {SDLK_RCTRL, Button::Ctrl},
}};

// A controller's buttons are the keys a player would press instead: a face button is Space (Up
// in a level, the focused choice on the pause screen), the d-pad the arrows, Start is Esc and
// Back is Backspace, held to leave a level for the menu.
inline constexpr std::array<Binding<Uint8, SDL_Keycode>, 10> kPadBindings = {{
    {SDL_CONTROLLER_BUTTON_A, SDLK_SPACE},
    {SDL_CONTROLLER_BUTTON_B, SDLK_SPACE},
    {SDL_CONTROLLER_BUTTON_X, SDLK_SPACE},
    {SDL_CONTROLLER_BUTTON_Y, SDLK_SPACE},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, SDLK_UP},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDLK_DOWN},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDLK_LEFT},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, SDLK_RIGHT},
    {SDL_CONTROLLER_BUTTON_START, SDLK_ESCAPE},
    {SDL_CONTROLLER_BUTTON_BACK, SDLK_BACKSPACE},
}};

using KeyMap = HeldMap<SDL_Keycode, Button, kKeyBindings.size()>;
using PadMap = HeldMap<Uint8, SDL_Keycode, kPadBindings.size()>;

}  // namespace ritmo
