#include "desktop/key_map.h"

namespace ritmo {

bool KeyMap::button_held(Button button) const {
  for (std::size_t i = 0; i < kKeyBindings.size(); ++i)
    if (held_[i] && kKeyBindings[i].button == button) return true;
  return false;
}

std::optional<ButtonChange> KeyMap::on_key(SDL_Keycode key, bool down) {
  for (std::size_t i = 0; i < kKeyBindings.size(); ++i) {
    if (kKeyBindings[i].key != key) continue;
    const Button button = kKeyBindings[i].button;
    const bool before = button_held(button);
    held_[i] = down;
    // A release the map never saw go down (the key was held when the window took the focus)
    // still lets go of the button: nothing is held that the player has let go of.
    if (!down && !button_held(button)) return ButtonChange{button, false};
    if (before == button_held(button)) return std::nullopt;
    return ButtonChange{button, down};
  }
  return std::nullopt;
}

}  // namespace ritmo
