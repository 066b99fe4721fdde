/*
 * Runs the menu buttons from the rows of kMenuButtons: registration gives each kind the same
 * handler, which finds its row again by the instance's kind when the input fires and carries out
 * the effect.
 */
#include "menus/buttons.h"

#include <string>

#include "kinds/kind_table.h"
#include "menus/music.h"
#include "runtime/world.h"

namespace ritmo {
namespace {

void act(World& w, InstanceId self) {
  const MenuButton& b = row_for(kMenuButtons, &MenuButton::kind, w.at(self).kind);
  switch (b.effect) {
    case ButtonEffect::GoToRoom:
      w.go_to(std::string(b.room));
      break;
    case ButtonEffect::BackToMenu:
      stop_level_tracks(w);
      w.go_to(std::string(kMainMenu));
      break;
    case ButtonEffect::Quit:
      w.quit();
      break;
  }
}

}  // namespace

// Empty for BackToMenu too, although its row names a room.
std::optional<std::string_view> room_opened_by(KindId kind) {
  const MenuButton* b = find_row(kMenuButtons, &MenuButton::kind, kind);
  if (b && b->effect == ButtonEffect::GoToRoom) return b->room;
  return std::nullopt;
}

void register_buttons(Ruleset& rules) {
  for (const MenuButton& b : kMenuButtons)
    rules.kind(id(b.kind)).inputs.push_back({Button::Mouse, b.edge, true, act});
}

}  // namespace ritmo
