/*
 * Adds the button inputs and the music kinds' room-start handlers to one ruleset.
 */
#include "menus/menus.h"

#include "menus/buttons.h"
#include "menus/music.h"

namespace ritmo {

void register_menus(Ruleset& rules) {
  register_buttons(rules);
  register_music(rules);
}

}  // namespace ritmo
