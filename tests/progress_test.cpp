// Progress markers switch every progress display to their step when they reach the level
// controller; guides light up or turn when the avatar touches them and fly off up and to the left
// from the controller.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "kinds/kinds.h"
#include "kinds/roles.h"
#include "level_rig.h"

namespace ritmo::testing {
namespace {

constexpr double kFloorTop = 600;
constexpr double kOnFloor = kFloorTop - kFormSize;
// The controller stands here; a 40-pixel marker placed 55 to its right first overlaps it in the
// second frame and leaves it after the sixth.
constexpr double kControllerX = 600;
constexpr double kReachesControllerInFrame2 = kControllerX + 55;
constexpr double kSceneryRow = -3000;

// Up and to the left at 15: 15 cos 140 and -15 sin 140 per frame.
constexpr double kUpLeftH = -11.4907;
constexpr double kUpLeftV = -9.6418;
constexpr double kNear = 1e-3;

std::string name(Kind k) {
  return std::string(kind_name(k));
}

struct Marker {
  Kind kind;
  Image shows;
};
constexpr std::array<Marker, 10> kMarkers = {{
    {Kind::dies_mas, Image::dies},
    {Kind::veinte_mas, Image::veinte},
    {Kind::treinta_mas, Image::treinta},
    {Kind::cuarenta_mas, Image::cuarenta},
    {Kind::cincuena_maas, Image::cincuenta},
    {Kind::sesenta_mas, Image::sesenta},
    {Kind::setenta_mas, Image::setenta},
    {Kind::ochentamas, Image::ochenta},
    {Kind::nmoven_ta_mas, Image::sprite239},
    {Kind::cien_mas, Image::cien},
}};

// Two displays first (ids 1 and 2), then the controller.
constexpr InstanceId kDisplays[] = {1, 2};
Level& with_displays(Level& level) {
  return level.put(role::progress_display, 100, 20)
      .put(role::progress_display, 900, 660)
      .put(Kind::reinicio, kControllerX, 0);
}

const Sprite* drawn(const World& w, InstanceId who) {
  for (const Sprite& s : w.draw_list().sprites)
    if (s.instance == who) return &s;
  return nullptr;
}

TEST(ProgressMarkers, EachMarkerShowsItsStepOnEveryDisplay) {
  for (const Marker& m : kMarkers) {
    SCOPED_TRACE(name(m.kind));
    Level level;
    with_displays(level).put(m.kind, kReachesControllerInFrame2, kAir);
    World& w = level.start();
    for (InstanceId d : kDisplays) EXPECT_EQ(w.at(d).look.image, id(Image::object242));
    level.step();
    for (InstanceId d : kDisplays) {
      EXPECT_EQ(w.at(d).look.image, id(m.shows));
      EXPECT_DOUBLE_EQ(w.at(d).look.speed, 1);
    }
    // The marker itself scrolls on.
    EXPECT_DOUBLE_EQ(level.the(m.kind).x(), kReachesControllerInFrame2 - 30);
  }
}

TEST(ProgressMarkers, EveryFrameOfTheContactRestartsTheDisplayAtItsFirstAnimationFrame) {
  Level level;
  with_displays(level).put(Kind::treinta_mas, kReachesControllerInFrame2, kAir);
  World& w = level.start();
  for (int frame = 2; frame <= 6; ++frame) {
    SCOPED_TRACE("frame " + std::to_string(frame));
    // Between two frames of the contact, something else runs on the displays: a four-frame
    // image, three frames in, at another speed.
    for (InstanceId d : kDisplays) {
      w.at(d).look.image = id(Image::loca_01);
      w.at(d).look.index = 3;
      w.at(d).look.speed = 0.5;
    }
    level.step();
    for (InstanceId d : kDisplays) {
      EXPECT_EQ(w.at(d).look.image, id(Image::treinta));
      EXPECT_DOUBLE_EQ(w.at(d).look.speed, 1);
      const Sprite* s = drawn(w, d);
      ASSERT_NE(s, nullptr);
      EXPECT_EQ(s->image, id(Image::treinta));
      EXPECT_EQ(s->frame, 0);
    }
  }
  // Past the controller the marker leaves the display alone.
  for (InstanceId d : kDisplays) w.at(d).look.image = id(Image::loca_01);
  level.step();
  for (InstanceId d : kDisplays) EXPECT_EQ(w.at(d).look.image, id(Image::loca_01));
}

TEST(ProgressMarkers, AMarkerBroughtBackByTheReverseTriggerShowsItsStepAgain) {
  // dies_mas passes the controller in frames 2 to 6 and veinte_mas in frames 8 to 12; the reverse
  // trigger meets the resting ball in frame 16, and both markers come back across the controller,
  // veinte_mas first.
  Level level;
  with_displays(level)
      .put(Kind::GRAVITY_READY_1, kX, kOnFloor)
      .floor(kFloorTop)
      .put(Kind::dies_mas, kReachesControllerInFrame2, kAir)
      .put(Kind::veinte_mas, kReachesControllerInFrame2 + 100, kAir)
      .put(role::reverse_trigger, kX + 40 + 15 * 15, 0);
  World& w = level.start();
  std::vector<ImageId> shown = {w.at(kDisplays[0]).look.image};
  bool reversed = false;
  for (int frame = 2; frame <= 60; ++frame) {
    level.step();
    reversed |= level.the(Kind::dies_mas).hspeed > 0;
    EXPECT_EQ(w.at(kDisplays[0]).look.image, w.at(kDisplays[1]).look.image) << "frame " << frame;
    if (w.at(kDisplays[0]).look.image != shown.back())
      shown.push_back(w.at(kDisplays[0]).look.image);
  }
  ASSERT_TRUE(reversed);
  const std::vector<ImageId> expected = {id(Image::object242), id(Image::dies), id(Image::veinte),
                                         id(Image::dies)};
  EXPECT_EQ(shown, expected);
  EXPECT_GT(level.the(Kind::dies_mas).x(), kControllerX + 40);
}

// The forms that light up O_GUIA_01, turn object154 and turn object145.
struct GuideCase {
  Kind form;
  bool lights_guide, turns_154, turns_145;
};
constexpr std::array<GuideCase, 11> kGuideCases = {{
    {Kind::NORMAL, true, true, true},
    {Kind::ANTI_NORMAL, true, false, false},
    {role::robot, true, true, false},
    {Kind::GRAVITY_READY_1, false, false, false},
    {Kind::GRAVITY_READY_2, false, false, false},
    {role::ship, true, true, true},
    {Kind::nave_locasss, true, false, false},
    {Kind::Nuve_voladora, true, false, false},
    {role::arrow, true, true, true},
    {role::fast_arrow, false, false, false},
    {role::reversed_arrow, true, false, false},
}};

TEST(ProgressGuides, TheGuideShowsItsLitImageForItsEightFormsOnly) {
  for (const GuideCase& c : kGuideCases) {
    SCOPED_TRACE(name(c.form));
    Level level;
    level.put(c.form, kX, kAir).put(Kind::O_GUIA_01, kX + 55, kAir);
    World& w = level.start();
    const InstanceId guide = level.the(Kind::O_GUIA_01).id;
    level.step();
    const ImageId expected = c.lights_guide ? id(Image::S_GUIA_02) : id(Image::O_GUIA_01);
    EXPECT_EQ(w.at(guide).look.image, expected);
    EXPECT_EQ(w.at(guide).kind, id(Kind::O_GUIA_01));
    if (!c.lights_guide) continue;
    EXPECT_DOUBLE_EQ(w.at(guide).look.speed, 1);
    w.at(guide).look.image = id(Image::O_GUIA_01);
    level.step();
    EXPECT_EQ(w.at(guide).look.image, id(Image::S_GUIA_02)) << "lit again while the contact lasts";
  }
}

TEST(ProgressGuides, Object154AndObject145TurnForTheirFormsOnly) {
  for (const GuideCase& c : kGuideCases) {
    SCOPED_TRACE(name(c.form));
    {
      // object154 stands still over the avatar from the first frame.
      Level level;
      level.put(c.form, kX, kAir).put(role::still_guide, kX, kAir);
      World& w = level.start();
      const Instance& guide = w.at(2);
      EXPECT_EQ(guide.kind, id(c.turns_154 ? Kind::O_GUIDE_HIT_01 : role::still_guide)) << "154";
      EXPECT_DOUBLE_EQ(guide.x(), kX);
      EXPECT_DOUBLE_EQ(guide.hspeed, 0);
    }
    {
      // object145 comes in at 30 and first overlaps the avatar in the second frame.
      Level level;
      level.put(c.form, kX, kAir).put(role::fast_guide, kX + 70, kAir);
      World& w = level.start();
      ASSERT_EQ(w.at(2).kind, id(role::fast_guide));
      level.step();
      const Instance& guide = w.at(2);
      EXPECT_EQ(guide.kind, id(c.turns_145 ? Kind::O_GUIDE_HIT_01 : role::fast_guide)) << "145";
      EXPECT_DOUBLE_EQ(guide.x(), kX + 10);
      EXPECT_DOUBLE_EQ(guide.hspeed, -30) << "a guide that turns keeps its velocity";
      EXPECT_DOUBLE_EQ(guide.vspeed, 0);
    }
  }
}

TEST(ProgressGuides, EachGuideFliesOffUpAndLeftFromTheController) {
  struct Case {
    Kind guide;
    double x;  // each first overlaps the controller in frame 1 or 2
  };
  const std::vector<Case> cases = {
      {Kind::O_GUIA_01, kReachesControllerInFrame2},
      {role::fast_guide, kControllerX + 70},
      {role::still_guide, kControllerX + 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(name(c.guide));
    Level level;
    level.put(Kind::reinicio, kControllerX, 0).put(c.guide, c.x, kAir);
    World& w = level.start();
    level.step();
    EXPECT_EQ(w.at(2).kind, id(c.guide));
    EXPECT_NEAR(w.at(2).hspeed, kUpLeftH, kNear);
    EXPECT_NEAR(w.at(2).vspeed, kUpLeftV, kNear);
    for (int f = 0; f < 10; ++f) {
      const double x = w.at(2).x(), y = w.at(2).y();
      level.step();
      EXPECT_NEAR(w.at(2).x() - x, kUpLeftH, kNear);
      EXPECT_NEAR(w.at(2).y() - y, kUpLeftV, kNear);
    }
  }
}

TEST(ProgressGuides, AGuideThatTurnedNoLongerTurnsAtTheController) {
  {
    // The runner turns the upper object145 in frame 2; the lower one, under the floor, passes it
    // untouched. Both reach the controller at the left edge together.
    Level level;
    level.put(Kind::NORMAL, kX, kOnFloor).floor(kFloorTop);
    level.put(Kind::reinicio, 0, 0);
    level.put(role::fast_guide, kX + 70, kOnFloor).put(role::fast_guide, kX + 70, 660);
    World& w = level.start();
    for (int f = 2; f <= 12; ++f) level.step();
    const Instance* turned = level.find(Kind::O_GUIDE_HIT_01);
    const Instance* untouched = level.find(role::fast_guide);
    ASSERT_NE(turned, nullptr);
    ASSERT_NE(untouched, nullptr);
    EXPECT_LT(turned->x(), 0) << "it has crossed the controller";
    EXPECT_DOUBLE_EQ(turned->hspeed, -30);
    EXPECT_DOUBLE_EQ(turned->vspeed, 0);
    EXPECT_NEAR(untouched->hspeed, kUpLeftH, kNear);
    EXPECT_NEAR(untouched->vspeed, kUpLeftV, kNear);
    EXPECT_EQ(w.count(id(Kind::O_GUIDE_HIT_01)), 1u);
  }
  {
    // The robot turns one object154 in the first frame; then a controller is put over it and
    // over another, untouched one far overhead.
    Level level;
    level.put(role::robot, kX, kAir).put(role::still_guide, kX, kAir);
    level.put(role::still_guide, 1000, kSceneryRow);
    World& w = level.start();
    ASSERT_EQ(w.at(2).kind, id(Kind::O_GUIDE_HIT_01));
    w.create(id(Kind::reinicio), kX, 0);
    w.create(id(Kind::reinicio), 1000, kSceneryRow - 100);
    level.step();
    level.step();
    EXPECT_DOUBLE_EQ(w.at(2).x(), kX);
    EXPECT_DOUBLE_EQ(w.at(2).y(), kAir);
    EXPECT_DOUBLE_EQ(w.at(2).hspeed, 0);
    EXPECT_DOUBLE_EQ(w.at(2).vspeed, 0);
    EXPECT_NEAR(w.at(3).hspeed, kUpLeftH, kNear);
    EXPECT_NEAR(w.at(3).vspeed, kUpLeftV, kNear);
  }
}

TEST(ProgressGuides, Object154RestsAndObject145KeepsThirtyWhateverTheTriggers) {
  for (Kind trigger : {Kind::EL_CAMBIO_X1, role::speed_50, role::reverse_trigger}) {
    SCOPED_TRACE(name(trigger));
    Level level;
    level.put(Kind::GRAVITY_READY_1, kX, kOnFloor).floor(kFloorTop).put(trigger, kX + 55, 0);
    level.put(role::still_guide, 1000, kSceneryRow).put(role::fast_guide, 3000, kSceneryRow);
    level.put(Kind::O_DECO_02, 1500, kSceneryRow);
    level.start();
    const double x145 = level.the(role::fast_guide).x();
    EXPECT_DOUBLE_EQ(x145, 2970);
    for (int f = 2; f <= 20; ++f) level.step();
    EXPECT_NE(level.the(Kind::O_DECO_02).hspeed, -15) << "the trigger fired";
    const Instance& resting = level.the(role::still_guide);
    EXPECT_DOUBLE_EQ(resting.x(), 1000);
    EXPECT_DOUBLE_EQ(resting.y(), kSceneryRow);
    EXPECT_DOUBLE_EQ(resting.hspeed, 0);
    EXPECT_DOUBLE_EQ(resting.vspeed, 0);
    const Instance& fast = level.the(role::fast_guide);
    EXPECT_DOUBLE_EQ(fast.x(), x145 - 19 * 30);
    EXPECT_DOUBLE_EQ(fast.hspeed, -30);
    EXPECT_DOUBLE_EQ(fast.vspeed, 0);
  }
}

}  // namespace
}  // namespace ritmo::testing
