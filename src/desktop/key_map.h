// The keyboard as the game reads it: which keys are the game's buttons. Both Ctrl keys are one
// button, held while either is down.
#pragma once

#include <SDL.h>

#include <optional>

#include "runtime/input.h"

namespace ritmo {

struct ButtonChange {
  Button button;
  bool down;
};

class KeyMap {
 public:
  // The change of a game button that a key going down or up makes, if any.
  std::optional<ButtonChange> on_key(SDL_Keycode key, bool down);
  // The window lost the keyboard: no key is down any more.
  void forget() { left_ctrl_ = right_ctrl_ = false; }

 private:
  bool left_ctrl_ = false, right_ctrl_ = false;
};

}  // namespace ritmo
