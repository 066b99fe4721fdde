/*
 * Holds the words and colour of each menu button in one switch, which also defines what a menu
 * button is: is_menu_button only asks whether the switch has a label. A case added here therefore
 * makes that kind's sprites focusable, clickable by on_menu_button and lit by the scene layout as
 * well.
 */
#include "look/menu_labels.h"
#include "kinds/roles.h"

namespace ritmo {
namespace {

constexpr Rgba kEasy = rgb(58, 196, 104);
constexpr Rgba kNormal = rgb(66, 132, 255);
constexpr Rgba kHard = rgb(255, 142, 36);
constexpr Rgba kInsane = rgb(236, 54, 84);
constexpr Rgba kFantasy = rgb(166, 86, 255);

}  // namespace

// The text views point at string literals, so a label stays valid for the whole run.
std::optional<ButtonLabel> button_label(Kind button) {
  switch (button) {
    case role::fade_button:
      return ButtonLabel{"FADE · NORMAL", kNormal};
    case role::level_5_button:
      return ButtonLabel{"LEVEL 5 · NORMAL", kNormal};
    case role::level_7_button:
      return ButtonLabel{"LEVEL 7 · NORMAL", kNormal};
    case role::level_9_button:
      return ButtonLabel{"LEVEL 9 · NORMAL", kNormal};
    case role::circuit_button:
      return ButtonLabel{"CIRCUIT · NORMAL", kNormal};
    case role::drop_button:
      return ButtonLabel{"DROP · NORMAL", kNormal};
    case Kind::FACIL_01:
      return ButtonLabel{"LIFE · EASY", kEasy};
    case Kind::INSANO_01:
      return ButtonLabel{"ESPECTRE · INSANE", kInsane};
    case Kind::DIFICIL_02:
      return ButtonLabel{"LIFT · HARD", kHard};
    case Kind::INSANO_02:
      return ButtonLabel{"PENTAKILL · INSANE", kInsane};
    case Kind::FANTASIA_01:
      return ButtonLabel{"MEGALOVANIA · FANTASY", kFantasy};
    case Kind::ATRAS_AL_MENU:
      return ButtonLabel{"BACK", rgb(120, 130, 168)};
    case Kind::O_INFO:
      return ButtonLabel{"HOW TO PLAY", rgb(34, 176, 190)};
    case Kind::O_END_GAME:
      return ButtonLabel{"QUIT", rgb(150, 46, 70)};
    default:
      return std::nullopt;
  }
}

// Compares with kKindCount before the cast, so an image numbered past the last kind is refused
// without reaching the switch.
bool is_menu_button(ImageId image) {
  return image < kKindCount && button_label(static_cast<Kind>(image)).has_value();
}

}  // namespace ritmo
