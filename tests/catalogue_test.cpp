// The kind catalogue: every kind by name, the scrolling set and its base motion, which kinds are
// solid, and the trail particles' fixed speeds.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/game_rules.h"
#include "kinds/groups.h"
#include "kinds/kinds.h"
#include "kinds/roles.h"
#include "level_rig.h"

namespace ritmo::testing {
namespace {

// Written out here by name rather than taken from the game's own lists, so that a kind dropped
// from or added to those lists shows up.
const std::vector<std::string> kScrollingNames = {
    // speed and reverse triggers
    "object177", "EL_CAMBIO_X1", "object172", "object173", "object174", "object175", "object178",
    // portals
    "O_NORMALSITO", "object176", "object149", "O_BOLA_GRAVITY", "O_NAVESITA", "Nave_oca_change",
    "navelsita", "O_FLECHITA", "object170", "O_FLECHITA_ALREVEES_CHANGE_BIEN_CABRON",
    // background and colour triggers
    "COLOR_ALEATORIO", "CAMBIAR_BG_01", "CAMBIAR_A_BG_02", "CAMBIAR_A_BG_NEGRO", "BG_ra_color_",
    // the floor strip
    "O_PISO_01",
    // progress markers and a guide
    "dies_mas", "veinte_mas", "treinta_mas", "cuarenta_mas", "cincuena_maas", "sesenta_mas",
    "setenta_mas", "ochentamas", "nmoven_ta_mas", "cien_mas", "O_GUIA_01",
    // deadly kinds with handlers, decorations, counter chain, level end, rhythm section
    "object188", "object189", "object123", "O_DOBLE_01", "object151", "O_DECO_01",
    "NEXT_LEVEL_FINAL", "object159", "object160", "object169",
    // ground, deadly, wall, pad, exit and token kinds without handlers
    "object206", "O_PICO_02", "O_PICO_05", "flecha_azul", "flecha_roja", "O_SALTO_01",
    "OSALTOBAJO_01", "death_sufle", "change_teleport",
    // plain scenery
    "O_PICO_04", "O_ABAJO", "O_DECO_02", "O_DECO_03", "O_DECO_04", "O_DECO_05", "__deco2_chiqui",
    "O_L_COMPLET", "lictd", "lendo", "LNEDOG_RED", "preguntamen_xd", "object136", "object152",
    "object153", "object161", "object171", "object186"};

// Every kind the game's logic names, by role.
const std::vector<std::string> kCatalogueNames = {
    // forms
    "NORMAL", "ANTI_NORMAL", "object148", "GRAVITY_READY_1", "GRAVITY_READY_2", "object48",
    "nave_locasss", "Nuve_voladora", "object25", "object168", "object228",
    // the dead avatar and the death objects
    "O_MUERTE_01", "object192", "O_MUERTE_02", "object191", "object196",
    // ground, deadly, wall, pad, exit and token kinds
    "O_PISO_01", "object206", "object188", "object189", "object123", "O_PICO_02", "O_PICO_05",
    "O_HAZARD_AIR_01", "flecha_azul", "flecha_roja", "O_SALTO_01", "OSALTOBAJO_01", "death_sufle",
    "change_teleport",
    // trail particles
    "O_TRAIL_01", "O_TRAIL_02", "O_TRAIL_03", "O_TRAIL_04", "O_TRAIL_05", "O_TRAIL_06",
    "O_TRAIL_07", "O_TRAIL_08",
    // speed and reverse triggers
    "object177", "EL_CAMBIO_X1", "object172", "object173", "object174", "object175", "object178",
    // start markers and portals
    "TELEP_NORMAL", "TELEP_ANTINORMAL", "TELEP_ROBOT", "object286", "TELEP__FLECHA", "object184",
    "tELEP_FLECHA_ALREVES_XD", "object226", "O_NORMALSITO", "object176", "object149",
    "O_BOLA_GRAVITY", "O_NAVESITA", "Nave_oca_change", "navelsita", "O_FLECHITA", "object170",
    "O_FLECHITA_ALREVEES_CHANGE_BIEN_CABRON",
    // background, colour and theme triggers and their cues
    "CAMBIAR_BG_01", "CAMBIAR_A_BG_02", "CAMBIAR_A_BG_NEGRO", "BG_ra_color_", "COLOR_ALEATORIO",
    "object182", "TEMA_MORADO", "object187", "O_TURN_LEFT_01", "O_TURN_RIGHT_01",
    // progress markers, the progress display and guides
    "dies_mas", "veinte_mas", "treinta_mas", "cuarenta_mas", "cincuena_maas", "sesenta_mas",
    "setenta_mas", "ochentamas", "nmoven_ta_mas", "cien_mas", "object242", "O_GUIA_01", "object154",
    "object145", "O_GUIDE_HIT_01",
    // decorations and effects
    "object190", "O_DOBLE_01", "O_ECHO_01", "object151", "object193", "chispa", "O_BOOST_01",
    // counter chain
    "O_DECO_01", "O_TARGET_01", "O_TARGET_02", "O_TARGET_03", "O_TARGET_04", "O_TARGET_05",
    "object218", "object220", "O_FINALE_01",
    // level end, sweepers and the level controller
    "NEXT_LEVEL_FINAL", "reinicio", "object181", "object185",
    // rhythm section
    "object156", "object157", "object158", "object162", "object164", "object163", "object165",
    "object166", "object167", "object159", "object160", "object169",
    // menu buttons
    "object90", "object92", "object93", "object94", "object95", "object96", "FACIL_01", "INSANO_01",
    "DIFICIL_02", "INSANO_02", "FANTASIA_01", "ATRAS_AL_MENU", "O_INFO", "O_END_GAME",
    // level music
    "LIFE_SONG", "ESPECTRE_SONG", "FADE_SONG", "LIFT_SONG", "PENTAKILL_SONG", "MEGALOVANIA_SONG",
    "ELECTRODINAMIX_SONG", "la_otra_xD_del_intro_papu",
    // plain scenery
    "O_PICO_04", "O_ABAJO", "O_DECO_02", "O_DECO_03", "O_DECO_04", "O_DECO_05", "__deco2_chiqui",
    "O_L_COMPLET", "lictd", "lendo", "LNEDOG_RED", "preguntamen_xd", "object136", "object152",
    "object153", "object161", "object171", "object186"};

Kind kind_named(const std::string& name) {
  KindId k = 0;
  const KindDef* def = game_rules().find_kind(name, &k);
  EXPECT_NE(def, nullptr) << name;
  return static_cast<Kind>(k);
}

const Instance& first_of(const World& w, Kind kind) {
  for (const Instance& in : w.instances())
    if (in.alive && in.kind == id(kind)) return in;
  ADD_FAILURE() << "no " << kind_name(kind);
  return w.instances().front();
}

TEST(Catalogue, TheScrollingSetIsTheSeventyOneKindsOfTheLevel) {
  const std::set<std::string> expected(kScrollingNames.begin(), kScrollingNames.end());
  EXPECT_EQ(expected.size(), 71u);
  std::set<std::string> actual;
  for (Kind k : kScrolling) actual.insert(std::string(kind_name(k)));
  EXPECT_EQ(actual.size(), kScrolling.size()) << "a kind listed twice";
  EXPECT_EQ(actual, expected);
}

TEST(Catalogue, EveryScrollingKindMovesLeftAt15FromTheFirstFrameWhereverItIsPlaced) {
  // Measured frame by frame from wherever the kind's creation left it: object189 and O_DOBLE_01
  // jump a little on creation, and several kinds change their own motion later when they meet
  // the avatar, the controller or a cue. Alone in a room, none of them has anything to meet.
  for (const std::string& name : kScrollingNames) {
    for (double x : {600.0, 20000.0}) {
      SCOPED_TRACE(name + " at " + std::to_string(x));
      const Kind kind = kind_named(name);
      Level level;
      level.put(kind, x, 300);
      World& w = level.start();
      for (int f = 1; f <= 4; ++f) {
        if (f > 1) level.step();
        const Instance& in = first_of(w, kind);
        EXPECT_EQ(in.x() - in.previous_x(), -15) << "frame " << f;
        EXPECT_EQ(in.y() - in.previous_y(), 0) << "frame " << f;
        EXPECT_EQ(in.hspeed, -15);
        EXPECT_EQ(in.vspeed, 0);
      }
    }
  }
}

TEST(Catalogue, TheControllerTheSweepersAndObject196StandWhereTheyArePlaced) {
  for (Kind kind : {Kind::reinicio, role::secret_door, role::trail_sweeper, role::black_hole}) {
    SCOPED_TRACE(kind_name(kind));
    Level level;
    level.put(kind, 600, 0);
    World& w = level.start();
    for (int f = 0; f < 3; ++f) level.step();
    EXPECT_EQ(first_of(w, kind).x(), 600);
    EXPECT_EQ(first_of(w, kind).y(), 0);
  }
}

TEST(Catalogue, OnlyTheGroundAndTheWallsAreSolid) {
  // Any solid kind would count as ground in the forms' free-place tests.
  const std::set<std::string> solid = {"O_PISO_01", "object206", "flecha_azul", "flecha_roja"};
  const Ruleset& rules = game_rules();
  for (std::size_t k = 0; k < rules.kind_count(); ++k) {
    const KindDef& def = rules.kind(static_cast<KindId>(k));
    EXPECT_EQ(def.solid, solid.count(def.name) == 1) << def.name;
  }
}

TEST(Catalogue, EveryKindOfTheCatalogueIsFoundByItsNameAndNoOtherExists) {
  const Ruleset& rules = game_rules();
  const std::set<std::string> names(kCatalogueNames.begin(), kCatalogueNames.end());
  EXPECT_EQ(names.size(), kCatalogueNames.size()) << "a name listed twice";
  EXPECT_EQ(rules.kind_count(), names.size());
  for (const std::string& name : kCatalogueNames) {
    KindId k = 0;
    const KindDef* def = rules.find_kind(name, &k);
    ASSERT_NE(def, nullptr) << name;
    EXPECT_EQ(def->name, name);
    EXPECT_EQ(&rules.kind(k), def);
    EXPECT_EQ(kind_name(static_cast<Kind>(k)), name);
  }
  EXPECT_EQ(rules.find_kind("O_PISO_02"), nullptr);
  EXPECT_EQ(rules.find_kind("normal"), nullptr) << "names are case-sensitive";
  EXPECT_EQ(rules.find_kind(""), nullptr);
}

TEST(Catalogue, TrailParticlesKeepTheirFormsSpeedWhenTheLevelSpeedsUp) {
  struct Case {
    Kind form;
    Kind trail;
    double speed;
  };
  const std::vector<Case> cases = {
      {role::ship, Kind::O_TRAIL_01, 10},
      {role::arrow, Kind::O_TRAIL_02, 17},
      {role::fast_arrow, Kind::O_TRAIL_03, 20},
      {Kind::GRAVITY_READY_2, Kind::O_TRAIL_04, 10},
      {Kind::nave_locasss, Kind::O_TRAIL_05, 20},
      {Kind::Nuve_voladora, Kind::O_TRAIL_06, 10},
      {Kind::GRAVITY_READY_1, Kind::O_TRAIL_07, 10},
      {role::reversed_arrow, Kind::O_TRAIL_08, 17},
  };
  std::set<KindId> trails;
  for (const Case& c : cases) trails.insert(id(c.trail));
  for (const Case& c : cases) {
    SCOPED_TRACE(kind_name(c.form));
    // The speed trigger reaches the avatar in the second frame; the scenery far off shows that
    // the level scrolls at 22 from then on.
    Level level;
    level.put(c.form, 200, 300).put(Kind::EL_CAMBIO_X1, 255, 0).put(Kind::O_DECO_02, 1500, 600);
    World& w = level.start();
    for (int f = 2; f <= 6; ++f) level.step();
    EXPECT_EQ(level.the(Kind::O_DECO_02).hspeed, -22);
    std::size_t particles = 0;
    for (const Instance& in : w.instances()) {
      if (!in.alive || !trails.count(in.kind)) continue;
      EXPECT_EQ(in.kind, id(c.trail));
      EXPECT_EQ(in.hspeed, -c.speed);
      EXPECT_EQ(in.vspeed, 0);
      EXPECT_EQ(in.x() - in.previous_x(), -c.speed);
      ++particles;
    }
    EXPECT_EQ(particles, 6u) << "one per frame, before the trigger and after it";
  }
}

}  // namespace
}  // namespace ritmo::testing
