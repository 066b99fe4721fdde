// The counter chain: pieces shoot up when the avatar touches them, each piece that reaches the
// counter advances it one stage and updates the displays, and the last stage ends the chain.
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
constexpr double kSceneryRow = -3000;
constexpr double kNear = 1e-9;

// The counter (80 by 80) stands here; pieces (32 by 32) scroll into it at its middle height, the
// first from 100 to its right in frame 2, each further one 100 pixels later.
constexpr double kCounterX = 600, kCounterY = 100;
constexpr double kPieceY = kCounterY + 24;
double piece_x(int i) {
  return kCounterX + 100 + 100.0 * i;
}

std::string name(Kind k) {
  return std::string(kind_name(k));
}

// The stages in the order a full chain runs through them.
constexpr std::array<Kind, 5> kStages = {Kind::O_TARGET_02, Kind::O_TARGET_01, Kind::O_TARGET_03,
                                         Kind::O_TARGET_04, Kind::O_TARGET_05};

const Instance* counter(const Level& level) {
  for (Kind k : kStages)
    if (const Instance* in = level.find(k)) return in;
  return nullptr;
}

std::size_t counters(const World& w) {
  std::size_t n = 0;
  for (Kind k : kStages) n += w.count(id(k));
  return n;
}

// A counter at `stage`, two displays, one waiting object220 and `pieces` pieces on their way. No
// avatar touches them: a piece that merely scrolls into the counter advances it too.
Level& chain(Level& level, Kind stage, int pieces) {
  level.put(stage, kCounterX, kCounterY)
      .put(role::chain_display, 100, 20)
      .put(role::chain_display, 900, 660)
      .put(role::waiting_finale, 1000, kSceneryRow);
  for (int i = 0; i < pieces; ++i) level.put(Kind::O_DECO_01, piece_x(i), kPieceY);
  return level;
}

TEST(CounterChainPieces, APieceRisesAtFiftyWhenAnyFormTouchesIt) {
  for (Kind form : kEveryForm) {
    SCOPED_TRACE(name(form));
    Level level;
    level.put(form, kX, kAir).put(Kind::O_DECO_01, kX + 55, kAir + 4);
    World& w = level.start();
    const InstanceId piece = level.the(Kind::O_DECO_01).id;
    level.step();
    EXPECT_NEAR(w.at(piece).hspeed, 0, kNear);
    EXPECT_NEAR(w.at(piece).vspeed, -50, kNear);
    for (int f = 0; f < 4; ++f) {
      const double x = w.at(piece).x(), y = w.at(piece).y();
      level.step();
      EXPECT_NEAR(w.at(piece).x() - x, 0, kNear);
      EXPECT_NEAR(w.at(piece).y() - y, -50, kNear) << "it goes on rising with no counter above";
    }
  }
}

TEST(CounterChainPieces, ARisingPieceAdvancesACounterOverhead) {
  // Touched in frame 2 at x 225, the piece rises into the counter in frame 6.
  Level level;
  level.put(Kind::NORMAL, kX, kOnFloor).floor(kFloorTop);
  level.put(Kind::O_TARGET_02, kX - 10, 300).put(role::chain_display, 100, 20);
  level.put(Kind::O_DECO_01, kX + 55, kOnFloor + 8);
  World& w = level.start();
  for (int frame = 2; frame <= 5; ++frame) level.step();
  ASSERT_EQ(w.count(id(Kind::O_DECO_01)), 1u);
  EXPECT_EQ(w.count(id(Kind::O_TARGET_02)), 1u);
  level.step();
  EXPECT_EQ(w.count(id(Kind::O_DECO_01)), 0u);
  EXPECT_EQ(w.count(id(Kind::O_TARGET_01)), 1u);
  EXPECT_EQ(level.the(role::chain_display).look.image, id(Image::sprite69));
}

TEST(CounterChainPieces, ASpeedTriggerTurnsARisingPieceLeftward) {
  // The piece is touched in frame 2; the speed trigger meets the resting ball in frame 5.
  Level level;
  level.put(Kind::GRAVITY_READY_1, kX, kOnFloor).floor(kFloorTop);
  level.put(Kind::O_DECO_01, kX + 55, kOnFloor + 8).put(Kind::EL_CAMBIO_X1, kX + 100, 0);
  World& w = level.start();
  const InstanceId piece = level.the(Kind::O_DECO_01).id;
  for (int frame = 2; frame <= 4; ++frame) level.step();
  EXPECT_NEAR(w.at(piece).vspeed, -50, kNear);
  level.step();
  EXPECT_DOUBLE_EQ(w.at(piece).hspeed, -22);
  EXPECT_DOUBLE_EQ(w.at(piece).vspeed, 0);
  const double x = w.at(piece).x(), y = w.at(piece).y();
  level.step();
  EXPECT_DOUBLE_EQ(w.at(piece).x() - x, -22);
  EXPECT_DOUBLE_EQ(w.at(piece).y() - y, 0) << "it no longer rises";
}

TEST(CounterChainStages, TheDisplaysFollowTheStagesAndGoAtTheFinale) {
  struct After {
    Kind counter;  // Kind::Count: the counter is gone
    Image display;
  };
  const std::vector<After> expected = {
      {Kind::O_TARGET_01, Image::sprite69}, {Kind::O_TARGET_03, Image::sprite68},
      {Kind::O_TARGET_04, Image::sprite70}, {Kind::O_TARGET_05, Image::sprite71},
      {Kind::Count, Image::Count},
  };
  Level level;
  chain(level, Kind::O_TARGET_02, 5);
  World& w = level.start();
  std::vector<InstanceId> displays;
  for (const Instance& in : w.instances()) {
    if (in.kind != id(role::chain_display)) continue;
    displays.push_back(in.id);
    EXPECT_EQ(in.look.image, id(Image::object218));
  }
  ASSERT_EQ(displays.size(), 2u);
  std::size_t reached = 0;
  for (int frame = 2; frame <= 60 && reached < expected.size(); ++frame) {
    const std::size_t pieces = w.count(id(Kind::O_DECO_01));
    level.step();
    if (w.count(id(Kind::O_DECO_01)) == pieces) continue;
    SCOPED_TRACE("piece " + std::to_string(reached + 1) + ", frame " + std::to_string(frame));
    const After& e = expected[reached++];
    if (e.counter == Kind::Count) {
      EXPECT_EQ(counters(w), 0u);
      EXPECT_EQ(w.count(id(role::chain_display)), 0u);
      continue;
    }
    EXPECT_EQ(w.count(id(Kind::O_DECO_01)), pieces - 1) << "one piece a time, used up";
    ASSERT_NE(counter(level), nullptr);
    EXPECT_EQ(counter(level)->kind, id(e.counter));
    EXPECT_EQ(counter(level)->x(), kCounterX) << "turned in place";
    for (InstanceId d : displays) {
      EXPECT_EQ(w.at(d).look.image, id(e.display));
      EXPECT_DOUBLE_EQ(w.at(d).look.speed, 1);
    }
  }
  EXPECT_EQ(reached, expected.size());
}

TEST(CounterChainStages, TheFinaleNeedsOnePiecePerStageLeft) {
  struct Case {
    Kind stage;
    int pieces;
  };
  const std::vector<Case> cases = {
      {Kind::O_TARGET_02, 5}, {Kind::O_TARGET_01, 4}, {Kind::O_TARGET_03, 3},
      {Kind::O_TARGET_04, 2}, {Kind::O_TARGET_05, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(name(c.stage));
    {
      // One piece short: every piece is used up and the counter waits at the last stage.
      Level level;
      chain(level, c.stage, c.pieces - 1);
      World& w = level.start();
      for (int frame = 2; frame <= 60; ++frame) level.step();
      EXPECT_EQ(w.count(id(Kind::O_DECO_01)), 0u);
      EXPECT_EQ(w.count(id(Kind::O_TARGET_05)), 1u);
      EXPECT_EQ(counters(w), 1u);
      EXPECT_EQ(w.count(id(role::waiting_finale)), 1u);
      EXPECT_EQ(w.count(id(Kind::O_FINALE_01)), 0u);
    }
    {
      Level level;
      chain(level, c.stage, c.pieces);
      World& w = level.start();
      for (int frame = 2; frame <= 60; ++frame) level.step();
      EXPECT_EQ(counters(w), 0u);
      EXPECT_EQ(w.count(id(role::waiting_finale)), 0u);
      EXPECT_EQ(w.count(id(Kind::O_FINALE_01)), 1u);
    }
  }
}

TEST(CounterChainStages, TwoPiecesReachingTheCounterInOneFrameAdvanceItTwice) {
  Level level;
  level.put(Kind::O_TARGET_02, kCounterX, kCounterY).put(role::chain_display, 100, 20);
  level.put(Kind::O_DECO_01, piece_x(0), kCounterY + 4)
      .put(Kind::O_DECO_01, piece_x(0), kCounterY + 44);
  World& w = level.start();
  level.step();
  EXPECT_EQ(w.count(id(Kind::O_DECO_01)), 0u);
  EXPECT_EQ(w.count(id(Kind::O_TARGET_03)), 1u);
  EXPECT_EQ(counters(w), 1u);
  EXPECT_EQ(level.the(role::chain_display).look.image, id(Image::sprite68));
}

TEST(CounterChainFinale, TheFinaleClearsPiecesDisplaysAndTheLevelEndAndBringsTheFinale) {
  // The runner touches one piece in frame 2, which rises away; the last piece reaches the counter
  // in frame 9; the level end, 800 pixels out, would have met the runner in frame 51.
  Level level;
  level.put(Kind::NORMAL, kX, kOnFloor).floor(kFloorTop);
  level.put(Kind::O_TARGET_05, kCounterX, kCounterY)
      .put(role::chain_display, 100, 20)
      .put(role::chain_display, 900, 660)
      .put(role::waiting_finale, 1000, kSceneryRow)
      .put(role::waiting_finale, 1200, kSceneryRow);
  level.put(Kind::O_DECO_01, kX + 55, kOnFloor + 8)
      .put(Kind::O_DECO_01, piece_x(1), kPieceY)
      .put(Kind::O_DECO_01, 1500, 300)
      .put(Kind::O_DECO_01, 1500, kSceneryRow);
  level.put(Kind::NEXT_LEVEL_FINAL, kX + 800, 0);
  World& w = level.start();
  for (int frame = 2; frame <= 8; ++frame) level.step();
  ASSERT_EQ(w.count(id(Kind::O_DECO_01)), 4u);
  ASSERT_LT(level.the(Kind::O_DECO_01).vspeed, 0) << "the touched piece is rising";
  level.step();
  EXPECT_EQ(counters(w), 0u);
  EXPECT_EQ(w.count(id(Kind::O_DECO_01)), 0u);
  EXPECT_EQ(w.count(id(role::chain_display)), 0u);
  EXPECT_EQ(w.count(id(Kind::NEXT_LEVEL_FINAL)), 0u);
  EXPECT_EQ(w.count(id(role::waiting_finale)), 0u);
  EXPECT_EQ(w.count(id(Kind::O_FINALE_01)), 2u);
  for (int frame = 10; frame <= 80; ++frame) {
    level.step();
    ASSERT_EQ(events_of(w, EventType::RoomStart), 0u) << "frame " << frame;
  }
  EXPECT_EQ(w.count(id(Kind::NORMAL)), 1u);
  EXPECT_EQ(w.count(id(Kind::O_FINALE_01)), 2u);
}

TEST(CounterChainRestart, RestartingAfterAPartialChainStartsFromThePlacedStage) {
  // Two pieces advance the counter in frames 2 and 9; the level end meets the runner in frame 16
  // and the level starts afresh in frame 17.
  Level level;
  level.put(Kind::NORMAL, kX, kOnFloor).floor(kFloorTop);
  chain(level, Kind::O_TARGET_02, 2).put(Kind::NEXT_LEVEL_FINAL, kX + 40 + 15 * 15, 0);
  World& w = level.start();
  for (int frame = 2; frame <= 15; ++frame) level.step();
  ASSERT_EQ(w.count(id(Kind::O_TARGET_03)), 1u);
  ASSERT_EQ(level.the(role::chain_display).look.image, id(Image::sprite68));
  level.step();
  level.step();
  ASSERT_EQ(events_of(w, EventType::RoomStart), 1u);
  EXPECT_EQ(w.count(id(Kind::O_TARGET_02)), 1u);
  EXPECT_EQ(counters(w), 1u);
  EXPECT_EQ(w.count(id(Kind::O_DECO_01)), 2u);
  EXPECT_EQ(w.count(id(role::chain_display)), 2u);
  for (const Instance& in : w.instances()) {
    if (in.kind != id(role::chain_display)) continue;
    EXPECT_EQ(in.look.image, id(Image::object218));
  }
  EXPECT_EQ(w.count(id(role::waiting_finale)), 1u);
  EXPECT_EQ(w.count(id(Kind::NEXT_LEVEL_FINAL)), 1u);
}

}  // namespace
}  // namespace ritmo::testing
