// What each menu button says. Room files place the buttons; their words live here, beside the
// drawing that writes them.
#pragma once

#include <optional>
#include <string_view>

#include "kinds/kinds.h"
#include "look/canvas.h"

namespace ritmo {

struct ButtonLabel {
  std::string_view text;
  Rgba colour;  // by difficulty, or by role for the buttons that are not levels
};

// Nothing for a kind that is not a menu button.
std::optional<ButtonLabel> button_label(Kind button);
// Whether `image` is a menu button's, drawn by the kind of the same number.
bool is_menu_button(ImageId image);

}  // namespace ritmo
