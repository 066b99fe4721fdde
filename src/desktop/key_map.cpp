#include "desktop/key_map.h"

namespace ritmo {

std::optional<ButtonChange> KeyMap::on_key(SDL_Keycode key, bool down) {
  switch (key) {
    case SDLK_UP:
      return ButtonChange{Button::Up, down};
    case SDLK_DOWN:
      return ButtonChange{Button::Down, down};
    case SDLK_LEFT:
      return ButtonChange{Button::Left, down};
    case SDLK_RIGHT:
      return ButtonChange{Button::Right, down};
    case SDLK_BACKSPACE:
      return ButtonChange{Button::Backspace, down};
    case SDLK_DELETE:
      return ButtonChange{Button::Delete, down};
    case SDLK_LCTRL:
    case SDLK_RCTRL: {
      const bool before = left_ctrl_ || right_ctrl_;
      (key == SDLK_LCTRL ? left_ctrl_ : right_ctrl_) = down;
      const bool after = left_ctrl_ || right_ctrl_;
      if (before == after) return std::nullopt;
      return ButtonChange{Button::Ctrl, after};
    }
    default:
      return std::nullopt;
  }
}

}  // namespace ritmo
