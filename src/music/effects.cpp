/*
 * Turns an Effect into samples by way of a table of tiny scores in the music text format. The enum
 * value is the row index, so the rows must stay in the order of the enum; names are looked up in
 * the same table in both directions. Synthesis parses the row's score and renders it anew on each
 * call.
 */
#include "music/effects.h"

#include <array>
#include <cassert>
#include <string>

namespace ritmo {
namespace {

struct Recipe {
  std::string_view name;
  // The sound is cut where the score ends, release included. Death has 8 steps of 60 / (240 * 4) =
  // 0.0625 s, so 0.5 s, and its closing rest leaves 62.5 ms for a 60 ms release.
  std::string_view score;
};

// Short enough to overlap nothing the player needs to hear next: a death's fall is over before
// the restart, a menu's tick before the next key.
constexpr std::array<Recipe, kEffectCount> kRecipes = {{
    {"death",
     "tempo 240\nsteps 4\n"
     "voice fall saw volume=0.5 attack=1 decay=90 sustain=0.3 release=60 cutoff=2400\n"
     "voice thud kick volume=0.9\n"
     "pattern p\n  fall: e4 c4 g3 e3 c3 - - .\n  thud: x . . . X . . .\nend\nplay p\n"},
    {"checkpoint",
     "tempo 240\nsteps 4\n"
     "voice bell triangle volume=0.5 attack=1 decay=140 sustain=0.2 release=120\n"
     "pattern p\n  bell: g5 c6 - - . . . .\nend\nplay p\n"},
    {"level_complete",
     "tempo 180\nsteps 4\n"
     "voice lead square volume=0.4 attack=2 decay=120 sustain=0.5 release=160 echo=160\n"
     "voice bass triangle volume=0.5 attack=2 decay=200 sustain=0.6 release=200\n"
     "pattern p\n  lead: c5 e5 g5 c6 - - - - - - - . . . . .\n"
     "  bass: c3 - - - g3 - - - c4 - - - - - - .\nend\nplay p\n"},
    {"menu_move",
     "tempo 240\nsteps 8\n"
     "voice tick pulse volume=0.3 attack=1 decay=30 sustain=0 release=20\n"
     "pattern p\n  tick: a5 . . .\nend\nplay p\n"},
    {"menu_click",
     "tempo 240\nsteps 8\n"
     "voice tick pulse volume=0.4 attack=1 decay=50 sustain=0.1 release=30\n"
     "pattern p\n  tick: e5 a5 - . . . . .\nend\nplay p\n"},
}};

}  // namespace

std::string_view effect_name(Effect effect) {
  return kRecipes[static_cast<std::size_t>(effect)].name;
}

std::optional<Effect> effect_from_name(std::string_view name) {
  for (std::size_t i = 0; i < kEffectCount; ++i)
    if (kRecipes[i].name == name) return static_cast<Effect>(i);
  return std::nullopt;
}

Pcm synthesize_effect(Effect effect) {
  const Recipe& recipe = kRecipes[static_cast<std::size_t>(effect)];
  const ScoreRead read = parse_score(recipe.score, "effect " + std::string(recipe.name));
  assert(read.score && "an effect's recipe is part of the game");
  // With asserts compiled out, a recipe that does not parse yields empty Pcm.
  return read.score ? synthesize(*read.score) : Pcm{};
}

}  // namespace ritmo
