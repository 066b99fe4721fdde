// The speed and reverse triggers: what they re-aim, when the new velocity acts, what keeps its own
// speed, and the turning of object182.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <vector>

#include "kinds/kinds.h"
#include "kinds/roles.h"
#include "level_rig.h"

namespace ritmo::testing {
namespace {

// The kinds that move with the level, written out here rather than taken from the game's own
// list, so that a kind missing there shows up as a failing case.
constexpr std::array<Kind, 71> kScrollingSet = {role::speed_15,
                                                Kind::EL_CAMBIO_X1,
                                                role::speed_29,
                                                role::speed_36,
                                                role::speed_43,
                                                role::speed_50,
                                                role::reverse_trigger,
                                                Kind::O_NORMALSITO,
                                                role::anti_normal_portal,
                                                role::robot_portal,
                                                Kind::O_BOLA_GRAVITY,
                                                Kind::O_NAVESITA,
                                                Kind::Nave_oca_change,
                                                Kind::navelsita,
                                                Kind::O_FLECHITA,
                                                role::fast_arrow_portal,
                                                Kind::O_FLECHITA_ALREVEES_CHANGE_BIEN_CABRON,
                                                Kind::COLOR_ALEATORIO,
                                                Kind::CAMBIAR_BG_01,
                                                Kind::CAMBIAR_A_BG_02,
                                                Kind::CAMBIAR_A_BG_NEGRO,
                                                Kind::BG_ra_color_,
                                                Kind::O_PISO_01,
                                                Kind::dies_mas,
                                                Kind::veinte_mas,
                                                Kind::treinta_mas,
                                                Kind::cuarenta_mas,
                                                Kind::cincuena_maas,
                                                Kind::sesenta_mas,
                                                Kind::setenta_mas,
                                                Kind::ochentamas,
                                                Kind::nmoven_ta_mas,
                                                Kind::cien_mas,
                                                Kind::O_GUIA_01,
                                                role::saw,
                                                role::spiked_ball,
                                                role::bomb,
                                                Kind::O_DOBLE_01,
                                                role::leaver,
                                                Kind::O_DECO_01,
                                                Kind::NEXT_LEVEL_FINAL,
                                                role::note,
                                                role::rhythm_on,
                                                role::rhythm_off,
                                                role::ground_block,
                                                Kind::O_PICO_02,
                                                Kind::O_PICO_05,
                                                Kind::flecha_azul,
                                                Kind::flecha_roja,
                                                Kind::O_SALTO_01,
                                                Kind::OSALTOBAJO_01,
                                                Kind::death_sufle,
                                                Kind::change_teleport,
                                                Kind::O_PICO_04,
                                                Kind::O_ABAJO,
                                                Kind::O_DECO_02,
                                                Kind::O_DECO_03,
                                                Kind::O_DECO_04,
                                                Kind::O_DECO_05,
                                                Kind::deco2_chiqui,
                                                Kind::O_L_COMPLET,
                                                Kind::lictd,
                                                Kind::lendo,
                                                Kind::LNEDOG_RED,
                                                Kind::preguntamen_xd,
                                                role::scenery_triangle,
                                                role::scenery_dots,
                                                role::scenery_cross,
                                                role::scenery_hexagon,
                                                role::scenery_zigzag,
                                                role::scenery_star};

bool scrolls(KindId kind) {
  for (Kind k : kScrollingSet)
    if (id(k) == kind) return true;
  return false;
}

struct Trigger {
  Kind kind;
  double hspeed;  // the horizontal speed it gives; every trigger gives no vertical speed
};
constexpr std::array<Trigger, 7> kTriggers = {{
    {role::speed_15, -15},
    {Kind::EL_CAMBIO_X1, -22},
    {role::speed_29, -29},
    {role::speed_36, -36},
    {role::speed_43, -43},
    {role::speed_50, -50},
    {role::reverse_trigger, 15},
}};

// The gravity ball rests on the floor and so stays put, leaving a trail particle every frame.
constexpr double kFloorTop = 600;
constexpr double kOnFloor = kFloorTop - kFormSize;
// A trigger placed here first overlaps the avatar in the second frame.
constexpr double kReachesInFrame2 = 255;
// Far above the avatar, rows that nothing the avatar does can touch, each row apart from the
// others (the bands are 720 high).
constexpr double kSceneryRow = -3000;
constexpr double kLoneRow = -5000;
constexpr double kControllerRow = -7000;

Level& resting_avatar(Level& level) {
  return level.put(Kind::GRAVITY_READY_1, kX, kOnFloor).floor(kFloorTop);
}

std::map<InstanceId, double> xs_of_the_set(const World& w) {
  std::map<InstanceId, double> xs;
  for (const Instance& in : w.instances())
    if (in.alive && scrolls(in.kind)) xs[in.id] = in.x();
  return xs;
}

TEST(SpeedTriggers, EachTriggerReaimsTheWholeSetFromTheNextFrameOn) {
  for (const Trigger& t : kTriggers) {
    SCOPED_TRACE(std::string(kind_name(t.kind)));
    Level level;
    resting_avatar(level).put(t.kind, kReachesInFrame2, 0);
    // One instance of every other kind of the set, the other six triggers included, spread out
    // so that none of them meets another.
    double x = 2000;
    for (Kind k : kScrollingSet)
      if (k != t.kind) level.put(k, x += 200, kSceneryRow);
    level.put(role::wandering_colour, 2000, kLoneRow).put(Kind::reinicio, 600, kControllerRow);
    World& w = level.start();
    const std::map<InstanceId, double> x1 = xs_of_the_set(w);
    ASSERT_GE(x1.size(), 71u);
    const double x182 = level.the(role::wandering_colour).x();

    level.step();  // the trigger meets the avatar after this frame's move
    for (const auto& [member, x_before] : x1) {
      const Instance& in = w.at(member);
      SCOPED_TRACE(std::string(kind_name(static_cast<Kind>(in.kind))));
      EXPECT_DOUBLE_EQ(in.x() - x_before, -15);
      EXPECT_DOUBLE_EQ(in.hspeed, t.hspeed);
      EXPECT_DOUBLE_EQ(in.vspeed, 0);
    }
    const std::map<InstanceId, double> x2 = xs_of_the_set(w);
    level.step();
    for (const auto& [member, x_before] : x2) {
      SCOPED_TRACE(std::string(kind_name(static_cast<Kind>(w.at(member).kind))));
      EXPECT_DOUBLE_EQ(w.at(member).x() - x_before, t.hspeed);
    }

    // Outside the set: object182 goes with the reverse trigger only; reinicio stands still; every
    // trail particle keeps its own leftward 10.
    const double turned = t.kind == role::reverse_trigger ? 15 : -15;
    EXPECT_DOUBLE_EQ(level.the(role::wandering_colour).hspeed, turned);
    EXPECT_DOUBLE_EQ(level.the(role::wandering_colour).x(), x182 - 15 + turned);
    const Instance& controller = level.the(Kind::reinicio);
    EXPECT_DOUBLE_EQ(controller.x(), 600);
    EXPECT_DOUBLE_EQ(controller.hspeed, 0);
    EXPECT_DOUBLE_EQ(controller.vspeed, 0);
    std::size_t particles = 0;
    for (const Instance& in : w.instances()) {
      if (in.kind != id(Kind::O_TRAIL_07)) continue;
      ++particles;
      EXPECT_DOUBLE_EQ(in.hspeed, -10);
      EXPECT_DOUBLE_EQ(in.vspeed, 0);
    }
    EXPECT_EQ(particles, 3u);
    EXPECT_DOUBLE_EQ(w.at(kAvatar).y(), kOnFloor);
  }
}

TEST(SpeedTriggers, EveryFormFiresATrigger) {
  for (Kind form : kEveryForm) {
    SCOPED_TRACE(std::string(kind_name(form)));
    Level level;
    level.put(form, kX, 300).put(Kind::EL_CAMBIO_X1, kReachesInFrame2, 0);
    level.put(Kind::O_DECO_02, 2000, kSceneryRow);
    level.start();
    level.step();
    EXPECT_DOUBLE_EQ(level.the(Kind::O_DECO_02).hspeed, -22);
  }
}

TEST(SpeedTriggers, AfterTheReverseTriggerTheSetComesBackAndATriggerFiresAgain) {
  // EL_CAMBIO_X1 meets the avatar in frame 2 and passes it at 22; the reverse trigger, 246
  // pixels further along, meets it in frame 13 and sends everything back rightward. By then
  // EL_CAMBIO_X1 is at -17; it comes back from the left and meets the avatar again in frame 25.
  Level level;
  resting_avatar(level)
      .put(Kind::EL_CAMBIO_X1, kReachesInFrame2, 0)
      .put(role::reverse_trigger, 501, 0);
  level.put(Kind::O_DECO_02, 2000, kSceneryRow).put(role::wandering_colour, 2000, kLoneRow);
  World& w = level.start();
  auto expect_set_moving = [&](double hspeed, const std::string& when) {
    for (const Instance& in : w.instances()) {
      if (!scrolls(in.kind)) continue;
      EXPECT_DOUBLE_EQ(in.hspeed, hspeed) << kind_name(static_cast<Kind>(in.kind)) << " " << when;
      EXPECT_DOUBLE_EQ(in.vspeed, 0) << kind_name(static_cast<Kind>(in.kind)) << " " << when;
    }
  };
  while (w.frame() < 12) level.step();
  expect_set_moving(-22, "after frame 12");
  EXPECT_DOUBLE_EQ(level.the(role::wandering_colour).hspeed, -15);

  level.step();
  expect_set_moving(15, "after frame 13");
  EXPECT_DOUBLE_EQ(level.the(role::wandering_colour).hspeed, 15);
  EXPECT_DOUBLE_EQ(level.the(Kind::EL_CAMBIO_X1).x(), -17);

  const std::map<InstanceId, double> x13 = xs_of_the_set(w);
  const double x182 = level.the(role::wandering_colour).x();
  level.step();
  for (const auto& [member, x_before] : x13) EXPECT_DOUBLE_EQ(w.at(member).x() - x_before, 15);
  EXPECT_DOUBLE_EQ(level.the(role::wandering_colour).x() - x182, 15);

  while (w.frame() < 24) level.step();
  expect_set_moving(15, "after frame 24");
  level.step();
  expect_set_moving(-22, "after frame 25");
  EXPECT_DOUBLE_EQ(level.the(role::wandering_colour).hspeed, 15);  // speed triggers leave it alone
  const std::map<InstanceId, double> x25 = xs_of_the_set(w);
  level.step();
  for (const auto& [member, x_before] : x25) EXPECT_DOUBLE_EQ(w.at(member).x() - x_before, -22);
}

TEST(SpeedTriggers, TheReverseTriggerDestroysOnlyTheObject190sThatExistWhenItIsCreated) {
  // In both layouts one object190 comes into being before the reverse trigger and one after it;
  // only the later one is left, the one that came into being at `survivor_x`.
  struct Case {
    std::string what;
    std::vector<Placement> layout;
    double survivor_x;
  };
  const auto at = [](Kind k, double x, double y) { return Placement{id(k), x, y, 0}; };
  constexpr double y = kSceneryRow;
  const std::vector<Case> cases = {
      // Each object189 jumps 22 right and 22 down and makes an object190 where it lands.
      {"made by object189",
       {at(role::spiked_ball, 1000, y), at(role::reverse_trigger, 1400, y),
        at(role::spiked_ball, 1800, y)},
       1800 + 22},
      // Placed by the layout itself, each on the spot where an object189 placed earlier lands, so
      // that it keeps its anchor; the object190s those object189s make come before the trigger.
      {"placed in the layout",
       {at(role::spiked_ball, 1000 - 22, y - 22), at(role::spiked_ball, 1800 - 22, y - 22),
        at(role::blade_halo, 1000, y), at(role::reverse_trigger, 1400, y),
        at(role::blade_halo, 1800, y)},
       1800},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Level level;
    for (const Placement& p : c.layout) level.put(static_cast<Kind>(p.kind), p.x, p.y);
    World& w = level.start();
    EXPECT_EQ(w.count(id(role::blade_halo)), 1u);
    if (const Instance* survivor = level.find(role::blade_halo)) {
      EXPECT_DOUBLE_EQ(survivor->previous_x(), c.survivor_x);  // where it stood before moving
    }
  }
}

TEST(SpeedTriggers, Object182TurnsRightAndLeftAtItsCues) {
  // Moving left, it meets the right-turn cue 60 pixels away in frame 5; moving right from there,
  // the left-turn cue in frame 15.
  Level level;
  level.put(role::wandering_colour, 1000, 100)
      .put(Kind::O_TURN_RIGHT_01, 900, 100)
      .put(Kind::O_TURN_LEFT_01, 1100, 100);
  World& w = level.start();
  double before = 1000;
  for (int f = 1; f <= 20; ++f) {
    if (f > 1) level.step();
    const double moved = level.the(role::wandering_colour).x() - before;
    before = level.the(role::wandering_colour).x();
    const double expected = f <= 5 || f > 15 ? -15 : 15;
    EXPECT_DOUBLE_EQ(moved, expected) << "frame " << f;
  }
  EXPECT_EQ(w.count(id(Kind::O_TURN_RIGHT_01)), 1u);
  EXPECT_EQ(w.count(id(Kind::O_TURN_LEFT_01)), 1u);
}

TEST(SpeedTriggers, TheDeadAvatarFiresNoTrigger) {
  Level level;
  level.put(Kind::O_MUERTE_01, kX, kOnFloor).floor(kFloorTop);
  level.put(Kind::EL_CAMBIO_X1, kReachesInFrame2, 0).put(role::reverse_trigger, 300, 0);
  World& w = level.start();
  for (int f = 0; f < 8; ++f) {
    level.step();
    for (const Instance& in : w.instances()) {
      if (!scrolls(in.kind)) continue;
      EXPECT_DOUBLE_EQ(in.hspeed, -15) << kind_name(static_cast<Kind>(in.kind));
      EXPECT_DOUBLE_EQ(in.vspeed, 0) << kind_name(static_cast<Kind>(in.kind));
    }
  }
  EXPECT_EQ(level.the(Kind::O_MUERTE_01).id, kAvatar);
}

TEST(SpeedTriggers, AMemberMovingUpAndSidewaysMovesOnlySidewaysAfterATrigger) {
  Level level;
  resting_avatar(level).put(Kind::EL_CAMBIO_X1, kReachesInFrame2, 0);
  level.put(Kind::O_DECO_02, 2000, kSceneryRow);
  World& w = level.start();
  // As a touched counter piece or a guide past the level controller moves by its own handlers.
  const InstanceId piece = level.the(Kind::O_DECO_02).id;
  w.at(piece).set_velocity(-15, -50);
  level.step();
  EXPECT_DOUBLE_EQ(w.at(piece).hspeed, -22);
  EXPECT_DOUBLE_EQ(w.at(piece).vspeed, 0);
  const double x = w.at(piece).x(), y = w.at(piece).y();
  level.step();
  EXPECT_DOUBLE_EQ(w.at(piece).x() - x, -22);
  EXPECT_DOUBLE_EQ(w.at(piece).y(), y);
}

}  // namespace
}  // namespace ritmo::testing
