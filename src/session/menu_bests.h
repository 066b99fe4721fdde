// What the menu shows of the player's progress: under each level's button, its best run.
// Both front ends write these lines with their own text, at the places given here.
#pragma once

#include <string>
#include <vector>

#include "runtime/ids.h"
#include "runtime/world.h"
#include "session/level_progress.h"

namespace ritmo {

struct ButtonBest {
  Box button;        // the button's box in room pixels, the line goes just under its bottom
  std::string text;  // "BEST 63%", or "DONE IN 12 · 1:04" once won
  bool won = false;
};

// One line for every level button in the room whose level has been tried.
std::vector<ButtonBest> button_bests(const World& world, const Progress& progress);

// A run's share as the menu shows it: whole percents, never rounded up to 100 short of a win.
std::string best_text(const LevelProgress& level);

}  // namespace ritmo
