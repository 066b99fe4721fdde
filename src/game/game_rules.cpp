/*
 * Assembles the ruleset in two stages: first the tables of kinds, images and sounds, then the
 * handlers that each part of the game registers on them. The tables are filled in enum order,
 * because the add calls are given no number of their own. Callers reach the result through
 * game_rules, which builds it at the first call and then hands out the same object.
 */
#include "game/game_rules.h"

#include "kinds/art.h"
#include "kinds/kinds.h"
#include "kinds/scrolling.h"
#include "menus/menus.h"
#include "player/player.h"
#include "playfield/speed_triggers.h"
#include "rhythm/rhythm.h"
#include "triggers/backgrounds.h"
#include "triggers/counter_chain.h"
#include "triggers/decorations.h"
#include "triggers/level_end.h"
#include "triggers/portals.h"
#include "triggers/progress.h"

namespace ritmo {
namespace {

Ruleset build() {
  Ruleset rules;
  for (std::size_t i = 0; i < kKindCount; ++i) {
    const auto kind = static_cast<Kind>(i);
    const KindArt art = kind_art(kind);
    KindDef def;
    def.name = std::string(kind_name(kind));
    // A kind's default image has the kind's own number, which holds because the Image values start
    // with one picture per kind, in the same order; image_art relies on this too.
    def.image = static_cast<ImageId>(i);
    def.shape = art.shape;
    def.depth = art.depth;
    rules.add_kind(std::move(def));
  }
  for (std::size_t i = 0; i < static_cast<std::size_t>(Image::Count); ++i) {
    const auto image = static_cast<Image>(i);
    const ImageArt art = image_art(image);
    rules.add_image({std::string(image_name(image)), art.width, art.height, art.frames});
  }
  for (std::size_t i = 0; i < static_cast<std::size_t>(Sound::Count); ++i) {
    const auto sound = static_cast<Sound>(i);
    // The length is stored in game steps, so the end of a track can be told by counting steps.
    rules.add_sound({std::string(sound_name(sound)), track_frames(sound)});
  }
  register_base_scrolling(rules);
  register_speed_triggers(rules);
  register_player(rules);
  register_portals(rules);
  register_backgrounds(rules);
  register_progress(rules);
  register_decorations(rules);
  register_counter_chain(rules);
  register_level_end(rules);
  register_rhythm(rules);
  register_menus(rules);
  return rules;
}

}  // namespace

// Lengths are in steps of 1/30 second, rounded up: 2700 stands for a track longer than 2699 / 30 =
// 89.97 seconds and no longer than 90. There is no default case, so a compiler that warns of
// unhandled enum values points out a new track.
int track_frames(Sound track) {
  switch (track) {
    case Sound::SD_NIVEL_1_LIFE:
      return 2813;
    case Sound::SD_NIVEL_2_ESPECTRE:
      return 2112;
    case Sound::SD_NIVEL_3_FADE:
      return 2908;
    case Sound::SD_NIVEL_4_UNITY:
      return 2323;
    case Sound::SD_NIVEL_5_LIFT:
      return 2520;
    case Sound::SD_NIVEL_7_PENTAKILL:
      return 2542;
    case Sound::SD_NIVEL_10_MEDALOVANIA:
      return 2700;
    case Sound::Count:
      break;
  }
  return 0;
}

const Ruleset& game_rules() {
  // C++ initialises a local static once even when threads race to it, and the reference stays good
  // until the program exits.
  static const Ruleset rules = build();
  return rules;
}

}  // namespace ritmo
