// The level's look: the hue scale, the background image switches, the random fill colours, the
// two themes that tint the scenery, and how the floor strip draws itself.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "game/game_rules.h"
#include "kinds/kinds.h"
#include "kinds/roles.h"
#include "level_rig.h"
#include "runtime/color.h"

namespace ritmo::testing {
namespace {

constexpr double kFloorTop = 600;
constexpr double kOnFloor = kFloorTop - kFormSize;
// A full-height band placed here first overlaps the avatar in the second frame.
constexpr double kBandInTwoFrames = kX + 55;
// Far above the avatar, where the bands (0 to 720) reach nothing.
constexpr double kSceneryRow = -3000;
// Not a colour of the hue scale: every channel is neither 0 nor 255.
constexpr Color kSentinel{1, 2, 3};

std::string name(Kind k) {
  return std::string(kind_name(k));
}

bool is_hue_colour(Color c) {
  for (int hue = 0; hue <= 255; ++hue)
    if (color_from_hsv(hue, 255, 255) == c) return true;
  return false;
}

TEST(BackgroundsHue, HuesCoverTheColourCircleAtFullSaturationAndValue) {
  // The hue angle is hue * 360 / 255 degrees; the rounding of a channel is ours to choose, so a
  // channel may be one off the exact value.
  struct Case {
    int hue;
    int r, g, b;
  };
  const std::vector<Case> cases = {
      {0, 255, 0, 0},     {17, 255, 102, 0}, {43, 252, 255, 0},  {51, 204, 255, 0}, {85, 0, 255, 0},
      {128, 0, 252, 255}, {170, 0, 0, 255},  {213, 255, 0, 252}, {255, 255, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("hue " + std::to_string(c.hue));
    const Color got = color_from_hsv(c.hue, 255, 255);
    EXPECT_LE(std::abs(got.r - c.r), 1);
    EXPECT_LE(std::abs(got.g - c.g), 1);
    EXPECT_LE(std::abs(got.b - c.b), 1);
  }
  EXPECT_EQ(color_from_hsv(0, 255, 255), (Color{255, 0, 0}));
  EXPECT_EQ(color_from_hsv(255, 255, 255), (Color{255, 0, 0}));
  EXPECT_EQ(color_from_hsv(85, 255, 255), (Color{0, 255, 0}));
  EXPECT_EQ(color_from_hsv(170, 255, 255), (Color{0, 0, 255}));
}

struct BackgroundSwitch {
  Kind kind;
  int image;
};
constexpr std::array<BackgroundSwitch, 4> kSwitches = {{
    {Kind::CAMBIAR_BG_01, 0},
    {Kind::CAMBIAR_A_BG_02, 1},
    {Kind::CAMBIAR_A_BG_NEGRO, 2},
    {Kind::BG_ra_color_, 3},
}};

TEST(BackgroundsSwitch, EachSwitchShowsItsImageAndVanishesExceptUnderTheRobot) {
  for (const BackgroundSwitch& s : kSwitches) {
    for (Kind form : kEveryForm) {
      SCOPED_TRACE(name(s.kind) + " touched by " + name(form));
      Level level;
      level.put(form, kX, kAir).put(s.kind, kBandInTwoFrames, 0);
      World& w = level.start();
      ASSERT_EQ(w.look().background_image, -1);
      level.step();
      EXPECT_EQ(w.look().background_image, s.image);
      if (form != role::robot) {
        EXPECT_EQ(level.find(s.kind), nullptr);
        continue;
      }
      // The robot leaves it in place: it sets the image again in every frame of the contact and
      // then scrolls on with the level.
      ASSERT_NE(level.find(s.kind), nullptr);
      w.look().background_image = -1;
      const double x = level.the(s.kind).x();
      level.step();
      EXPECT_EQ(w.look().background_image, s.image) << "set again while the contact lasts";
      for (int f = 0; f < 6; ++f) level.step();
      w.look().background_image = -1;
      level.step();
      EXPECT_EQ(w.look().background_image, -1) << "past the avatar it sets nothing";
      ASSERT_NE(level.find(s.kind), nullptr);
      EXPECT_DOUBLE_EQ(level.the(s.kind).x(), x - 8 * 15);
    }
  }
}

TEST(BackgroundsRandomColour, TheColourTriggerPaintsOneHueAndVanishesWhateverTheForm) {
  for (Kind form : kEveryForm) {
    SCOPED_TRACE(name(form));
    Level level;
    level.put(form, kX, kAir).put(Kind::COLOR_ALEATORIO, kBandInTwoFrames, 0);
    World& w = level.start();
    w.look().background_color = kSentinel;
    level.step();
    EXPECT_TRUE(is_hue_colour(w.look().background_color));
    EXPECT_EQ(level.find(Kind::COLOR_ALEATORIO), nullptr);
    w.look().background_color = kSentinel;
    for (int f = 0; f < 6; ++f) level.step();
    EXPECT_EQ(w.look().background_color, kSentinel) << "it painted only once";
  }
}

TEST(BackgroundsRandomColour, Object182StaysOnlyForTheRunnersAndTheCloud) {
  for (Kind form : kEveryForm) {
    SCOPED_TRACE(name(form));
    const bool stays =
        form == Kind::NORMAL || form == Kind::ANTI_NORMAL || form == Kind::Nuve_voladora;
    Level level;
    level.put(form, kX, kAir).put(role::wandering_colour, kBandInTwoFrames, kAir);
    World& w = level.start();
    w.look().background_color = kSentinel;
    level.step();
    EXPECT_TRUE(is_hue_colour(w.look().background_color));
    EXPECT_EQ(level.find(role::wandering_colour) != nullptr, stays);
  }
}

TEST(BackgroundsRandomColour, Object182UnderTheRunnerPaintsOneNewColourInEveryFrameOfTheContact) {
  // The runner rests on the floor; object182, at its height, overlaps it in frames 2 to 6.
  Level level;
  level.put(Kind::NORMAL, kX, kOnFloor)
      .floor(kFloorTop)
      .put(role::wandering_colour, kBandInTwoFrames, kOnFloor);
  World& w = level.start();
  std::set<int> hues;
  for (int frame = 2; frame <= 6; ++frame) {
    SCOPED_TRACE("frame " + std::to_string(frame));
    w.look().background_color = kSentinel;
    level.step();
    ASSERT_NE(level.find(role::wandering_colour), nullptr);
    const Instance& trigger = level.the(role::wandering_colour);
    EXPECT_GE(trigger.ccolor, 0);
    EXPECT_LE(trigger.ccolor, 255);
    EXPECT_EQ(w.look().background_color, color_from_hsv(trigger.ccolor, 255, 255));
    hues.insert(trigger.ccolor);
  }
  EXPECT_GE(hues.size(), 2u) << "the generator is reseeded, not restarted, in every frame";
  w.look().background_color = kSentinel;
  level.step();
  EXPECT_EQ(w.look().background_color, kSentinel) << "past the runner it paints nothing";
  EXPECT_NE(level.find(role::wandering_colour), nullptr);
}

TEST(BackgroundsRandomColour, Object182UnderTheShipPaintsOnceAndVanishes) {
  Level level;
  level.put(role::ship, kX, kOnFloor)
      .floor(kFloorTop)
      .put(role::wandering_colour, kBandInTwoFrames, kOnFloor);
  World& w = level.start();
  w.look().background_color = kSentinel;
  level.step();
  EXPECT_TRUE(is_hue_colour(w.look().background_color));
  EXPECT_EQ(level.find(role::wandering_colour), nullptr);
  w.look().background_color = kSentinel;
  for (int f = 0; f < 5; ++f) level.step();
  EXPECT_EQ(w.look().background_color, kSentinel);
}

struct ThemeTint {
  Kind kind;
  Color purple, blue;  // by TEMA_MORADO, by object187
};
constexpr std::array<ThemeTint, 4> kThemeTints = {{
    {Kind::O_PISO_01, {0, 255, 255}, {0, 0, 255}},
    {role::spiked_ball, {128, 0, 128}, {255, 0, 255}},
    {role::saw, {128, 0, 0}, {128, 128, 255}},
    {role::bomb, {0, 128, 255}, {0, 255, 0}},
}};

Color theme_tint(Kind theme, const ThemeTint& t) {
  return theme == Kind::TEMA_MORADO ? t.purple : t.blue;
}

// The gravity ball rests on the floor, which is itself one of the tinted kinds; two more
// instances of each tinted kind, and two of kinds the themes leave alone, wait far overhead.
Level& themed_level(Level& level) {
  level.put(Kind::GRAVITY_READY_1, kX, kOnFloor).floor(kFloorTop);
  double x = 1000;
  for (const ThemeTint& t : kThemeTints)
    for (int copy = 0; copy < 2; ++copy) level.put(t.kind, x += 200, kSceneryRow);
  level.put(role::ground_block, x + 200, kSceneryRow).put(Kind::O_DECO_02, x + 400, kSceneryRow);
  return level;
}

void expect_tints(const World& w, Kind theme) {
  for (const ThemeTint& t : kThemeTints) {
    SCOPED_TRACE(name(t.kind));
    std::size_t n = 0;
    for (const Instance& in : w.instances()) {
      if (!in.alive || in.kind != id(t.kind)) continue;
      ++n;
      EXPECT_EQ(in.look.tint, theme_tint(theme, t));
      EXPECT_DOUBLE_EQ(in.look.alpha, 1);
    }
    EXPECT_GE(n, 2u);
  }
}

TEST(BackgroundsTheme, EachThemeTintsEveryInstanceOfTheFourKindsButNotOneMadeLater) {
  for (Kind theme : {Kind::TEMA_MORADO, role::blue_theme}) {
    SCOPED_TRACE(name(theme));
    Level level;
    themed_level(level).put(theme, kBandInTwoFrames, 0);
    World& w = level.start();
    // Half transparent before the contact: the theme makes them fully opaque.
    for (const ThemeTint& t : kThemeTints)
      w.for_each(id(t.kind), [](Instance& in) { in.look.alpha = 0.5; });
    level.step();
    expect_tints(w, theme);
    for (const Instance& in : w.instances()) {
      const Kind k = static_cast<Kind>(in.kind);
      if (k == role::blade_halo || k == role::ground_block || k == Kind::O_DECO_02) {
        SCOPED_TRACE(name(k));
        EXPECT_EQ(in.look.tint, kWhite);
      }
    }

    // Once the band has passed the avatar, instances that come into being keep their own tint.
    for (int f = 0; f < 6; ++f) level.step();
    ASSERT_NE(level.find(theme), nullptr) << "a theme never vanishes";
    std::vector<InstanceId> later;
    for (const ThemeTint& t : kThemeTints) later.push_back(w.create(id(t.kind), 3000, kSceneryRow));
    level.step();
    for (InstanceId made : later) {
      SCOPED_TRACE(name(static_cast<Kind>(w.at(made).kind)));
      EXPECT_EQ(w.at(made).look.tint, kWhite);
    }
  }
}

TEST(BackgroundsTheme, TheThemeTouchedLastShowsAndNeitherVanishes) {
  const std::array<std::array<Kind, 2>, 2> orders = {
      {{Kind::TEMA_MORADO, role::blue_theme}, {role::blue_theme, Kind::TEMA_MORADO}}};
  for (const auto& order : orders) {
    SCOPED_TRACE(name(order[0]) + " then " + name(order[1]));
    // The first band overlaps the avatar in frames 2 to 6, the second in frames 11 to 15.
    Level level;
    themed_level(level).put(order[0], kBandInTwoFrames, 0).put(order[1], kX + 200, 0);
    World& w = level.start();
    for (int f = 2; f <= 8; ++f) level.step();
    expect_tints(w, order[0]);
    for (int f = 9; f <= 17; ++f) level.step();
    expect_tints(w, order[1]);
    EXPECT_NE(level.find(order[0]), nullptr);
    EXPECT_NE(level.find(order[1]), nullptr);
  }
}

TEST(BackgroundsMotion, ThemesAndObject182KeepTheBaseSpeedAfterASpeedTrigger) {
  Level level;
  level.put(Kind::GRAVITY_READY_1, kX, kOnFloor).floor(kFloorTop);
  level.put(Kind::EL_CAMBIO_X1, kBandInTwoFrames, 0);
  level.put(Kind::TEMA_MORADO, 1000, kSceneryRow)
      .put(role::blue_theme, 1200, kSceneryRow)
      .put(role::wandering_colour, 1400, kSceneryRow)
      .put(Kind::O_DECO_02, 1600, kSceneryRow);
  level.start();
  level.step();  // the speed trigger fires
  ASSERT_DOUBLE_EQ(level.the(Kind::O_DECO_02).hspeed, -22);
  for (int f = 0; f < 3; ++f) {
    std::vector<double> before;
    for (Kind k : {Kind::TEMA_MORADO, role::blue_theme, role::wandering_colour})
      before.push_back(level.the(k).x());
    level.step();
    int i = 0;
    for (Kind k : {Kind::TEMA_MORADO, role::blue_theme, role::wandering_colour}) {
      SCOPED_TRACE(name(k));
      EXPECT_DOUBLE_EQ(level.the(k).x() - before[i++], -15);
      EXPECT_DOUBLE_EQ(level.the(k).hspeed, -15);
      EXPECT_DOUBLE_EQ(level.the(k).vspeed, 0);
    }
  }
}

TEST(BackgroundsRestart, RestartingBringsBackTheStartingLookAndUntintedScenery) {
  // A room with a look of its own. The image switch, the colour trigger and the theme act in
  // frame 2; the level end meets the runner in frame 7, and the level starts afresh in frame 8.
  RoomLayout room;
  room.name = "LOOK";
  room.look = {{10, 20, 30}, 1};
  auto put = [&room](Kind k, double x, double y) { room.placements.push_back({id(k), x, y, 0}); };
  put(Kind::NORMAL, kX, kOnFloor);
  for (double x = -400; x < 2000; x += 160) put(Kind::O_PISO_01, x, kFloorTop);
  put(Kind::CAMBIAR_A_BG_NEGRO, kBandInTwoFrames, 0);
  put(Kind::COLOR_ALEATORIO, kBandInTwoFrames, 0);
  put(Kind::TEMA_MORADO, kBandInTwoFrames, 0);
  put(role::saw, 1000, kSceneryRow);
  put(Kind::NEXT_LEVEL_FINAL, kX + 130, 0);
  RoomSet rooms;
  const RoomLayout& added = rooms.add(room);
  World w(game_rules(), &rooms, 1);
  w.begin(added);
  w.step({});
  ASSERT_EQ(w.look(), room.look);

  auto all_of_kind_tinted = [&w](Kind k, Color tint) {
    bool all = true;
    w.for_each(id(k), [&all, tint](Instance& in) { all = all && in.look.tint == tint; });
    return all;
  };
  for (int frame = 2; frame <= 6; ++frame) w.step({});
  EXPECT_EQ(w.look().background_image, 2);
  EXPECT_TRUE(is_hue_colour(w.look().background_color));
  EXPECT_TRUE(all_of_kind_tinted(Kind::O_PISO_01, {0, 255, 255}));
  EXPECT_TRUE(all_of_kind_tinted(role::saw, {128, 0, 0}));

  w.step({});  // frame 7: the level end asks for the restart
  w.step({});
  ASSERT_EQ(events_of(w, EventType::RoomStart), 1u);
  EXPECT_EQ(w.look(), room.look);
  EXPECT_TRUE(all_of_kind_tinted(Kind::O_PISO_01, kWhite));
  EXPECT_TRUE(all_of_kind_tinted(role::saw, kWhite));
  EXPECT_EQ(w.count(id(Kind::CAMBIAR_A_BG_NEGRO)), 1u);
  EXPECT_EQ(w.count(id(Kind::COLOR_ALEATORIO)), 1u);
}

TEST(BackgroundsFloor, TheFloorDrawsItsStripImagePlainAtItsPositionWithItsTint) {
  Level level;
  level.put(Kind::NORMAL, kX, kOnFloor)
      .floor(kFloorTop)
      .put(Kind::TEMA_MORADO, kBandInTwoFrames, 0);
  World& w = level.start();
  level.step();  // the theme tints the floor
  // A stretched, turned, mirrored strip still draws at its own size, unrotated.
  w.for_each(id(Kind::O_PISO_01), [](Instance& in) {
    in.look.xscale = 2;
    in.look.yscale = 3;
    in.look.angle = 45;
    in.look.mirrored = true;
  });
  level.step();
  std::size_t floors = 0;
  for (const Instance& in : w.instances()) {
    if (!in.alive || in.kind != id(Kind::O_PISO_01)) continue;
    ++floors;
    std::size_t drawn = 0;
    for (const Sprite& s : w.draw_list().sprites) {
      if (s.instance != in.id) continue;
      ++drawn;
      EXPECT_EQ(s.image, id(Image::S_FLOOR_01));
      EXPECT_EQ(s.frame, 0);
      EXPECT_DOUBLE_EQ(s.x, in.x());
      EXPECT_DOUBLE_EQ(s.y, in.y());
      EXPECT_DOUBLE_EQ(s.xscale, 1);
      EXPECT_DOUBLE_EQ(s.yscale, 1);
      EXPECT_DOUBLE_EQ(s.angle, 0);
      EXPECT_FALSE(s.mirrored);
      EXPECT_EQ(s.tint, (Color{0, 255, 255}));
    }
    EXPECT_EQ(drawn, 1u);
  }
  EXPECT_GT(floors, 10u);
}

}  // namespace
}  // namespace ritmo::testing
