/*
 * Turns the kept progress into the lines under the menu's level buttons. button_bests visits the
 * room's instances of the kinds that open a level, looks up the progress of the room each one
 * opens, and has best_text word it.
 */
#include "session/menu_bests.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/level_rooms.h"
#include "menus/buttons.h"

namespace ritmo {
namespace {

// The buttons that open one of the game's levels, found once from the menus' table.
const KindSet& level_buttons() {
  static const KindSet kinds = [] {
    KindSet set;
    for (const MenuButton& b : kMenuButtons)
      if (b.effect == ButtonEffect::GoToRoom &&
          std::find(kLevelRooms.begin(), kLevelRooms.end(), b.room) != kLevelRooms.end())
        set.set(id(b.kind));
    return set;
  }();
  return kinds;
}

}  // namespace

std::string best_text(const LevelProgress& level) {
  char line[64];
  // A won level shows the attempt that won it, whatever best_percent says.
  if (level.completed_in > 0) {
    std::snprintf(line, sizeof line, "DONE IN %llu",
                  static_cast<unsigned long long>(level.completed_in));
    return line;
  }
  // 99.7% is not a win, and showing 100 would say it was.
  const int whole = std::min(99, static_cast<int>(std::floor(level.best_percent)));
  std::snprintf(line, sizeof line, "BEST %d%%", whole);
  return line;
}

std::vector<ButtonBest> button_bests(const World& world, const Progress& progress) {
  std::vector<ButtonBest> lines;
  world.visit(level_buttons(), [&](const Instance& button) {
    const std::optional<std::string_view> room = room_opened_by(button.kind);
    // A button that opens no room leaves the same way as a level without progress: both give
    // end().
    const auto level = room ? progress.find(*room) : progress.end();
    if (level == progress.end() || level->second.attempts == 0) return;
    lines.push_back(
        {world.box_of(button), best_text(level->second), level->second.completed_in > 0});
  });
  return lines;
}

}  // namespace ritmo
