// The keyboard as the game reads it: which keys are the game's buttons. Some buttons have two
// keys (both Ctrl keys; Space beside Up): such a button is held while either is down.
#pragma once

#include <SDL.h>

#include <array>
#include <optional>

#include "runtime/input.h"

namespace ritmo {

struct ButtonChange {
  Button button;
  bool down;
};

struct KeyBinding {
  SDL_Keycode key;
  Button button;
};

inline constexpr std::array<KeyBinding, 9> kKeyBindings = {{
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

class KeyMap {
 public:
  // The change of a game button that a key going down or up makes, if any.
  std::optional<ButtonChange> on_key(SDL_Keycode key, bool down);
  // The window lost the keyboard: no key is down any more.
  void forget() { held_ = {}; }

 private:
  bool button_held(Button button) const;

  std::array<bool, kKeyBindings.size()> held_{};
};

}  // namespace ritmo
