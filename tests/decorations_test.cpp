// Decorations: the smoking obstacle and its spinning companion, the boost cue, the object that
// sends out an echo of itself every frame, the object that leaves a marker where it starts, and
// the short-lived spark.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "kinds/kinds.h"
#include "kinds/roles.h"
#include "level_rig.h"

namespace ritmo::testing {
namespace {

constexpr double kFloorTop = 600;
constexpr double kOnFloor = kFloorTop - kFormSize;
// A full-height band placed here first overlaps the avatar in the second frame.
constexpr double kBandInTwoFrames = kX + 55;
constexpr double kViewWidth = 1280;
constexpr Color kRed{255, 0, 0};

std::string name(Kind k) {
  return std::string(kind_name(k));
}

// The gravity ball resting on the floor fires the bands that reach it and otherwise stays put.
Level& resting_avatar(Level& level) {
  return level.put(Kind::GRAVITY_READY_1, kX, kOnFloor).floor(kFloorTop);
}

std::vector<const Instance*> all_of(const World& w, Kind kind) {
  std::vector<const Instance*> out;
  for (const Instance& in : w.instances())
    if (in.alive && in.kind == id(kind)) out.push_back(&in);
  return out;
}

double turn_of(double from, double to) {
  return std::fmod(std::fmod(to - from, 360) + 360, 360);
}

TEST(DecorationsSmoker, CreationJumpsPuffsShrinksAndBringsACompanion) {
  // Placed at (500, 100): it jumps to (522, 122), then the first frame moves it 15 leftward.
  Level level;
  level.put(role::spiked_ball, 500, 100);
  World& w = level.start();
  const Instance& smoker = level.the(role::spiked_ball);
  EXPECT_DOUBLE_EQ(smoker.x(), 522 - 15);
  EXPECT_DOUBLE_EQ(smoker.y(), 122);
  EXPECT_DOUBLE_EQ(smoker.hspeed, -15);
  EXPECT_DOUBLE_EQ(smoker.vspeed, 0);
  EXPECT_DOUBLE_EQ(smoker.look.xscale, 0.9);
  EXPECT_DOUBLE_EQ(smoker.look.yscale, 0.9);
  EXPECT_DOUBLE_EQ(smoker.look.angle, 0);
  EXPECT_FALSE(smoker.look.mirrored);

  ASSERT_EQ(w.count(id(role::blade_halo)), 1u);
  const Instance& companion = level.the(role::blade_halo);
  EXPECT_DOUBLE_EQ(companion.x(), smoker.x());
  EXPECT_DOUBLE_EQ(companion.y(), smoker.y());
  EXPECT_DOUBLE_EQ(companion.hspeed, -15);
  EXPECT_DOUBLE_EQ(companion.vspeed, 0);
  EXPECT_DOUBLE_EQ(companion.look.xscale, 0.9);
  EXPECT_DOUBLE_EQ(companion.look.yscale, 0.9);

  // One puff each, red and medium, around the new position.
  const std::vector<SmokePuff>& puffs = w.draw_list().puffs;
  ASSERT_EQ(puffs.size(), 2u);
  for (const SmokePuff& p : puffs) {
    EXPECT_EQ(p.size, PuffSize::Medium);
    EXPECT_EQ(p.color, kRed);
    EXPECT_GE(p.x, 522 - 15);
    EXPECT_LT(p.x, 522 + 15);
    EXPECT_GE(p.y, 122 - 15);
    EXPECT_LT(p.y, 122 + 15);
  }
  EXPECT_FALSE(puffs[0].x == puffs[1].x && puffs[0].y == puffs[1].y) << "fresh offsets each";
}

TEST(DecorationsSmoker, PuffOffsetsStayWithinFifteenPixels) {
  // Twenty smokers 100 pixels apart, each with its own puff and its companion's around it.
  Level level;
  for (int i = 0; i < 20; ++i) level.put(role::spiked_ball, 100.0 * i, -1000);
  World& w = level.start();
  const std::vector<SmokePuff>& puffs = w.draw_list().puffs;
  ASSERT_EQ(puffs.size(), 40u);
  std::map<long, int> per_smoker;
  std::set<double> dxs;
  for (const SmokePuff& p : puffs) {
    const long k = std::lround((p.x - 22) / 100);
    const double dx = p.x - (100.0 * static_cast<double>(k) + 22), dy = p.y - (-1000 + 22);
    EXPECT_GE(dx, -15);
    EXPECT_LT(dx, 15);
    EXPECT_GE(dy, -15);
    EXPECT_LT(dy, 15);
    ++per_smoker[k];
    dxs.insert(dx);
  }
  EXPECT_EQ(per_smoker.size(), 20u);
  for (const auto& [k, n] : per_smoker) EXPECT_EQ(n, 2) << "smoker " << k;
  EXPECT_GT(dxs.size(), 10u);
}

TEST(DecorationsCompanion, SpinsTwentyDegreesPerFrameAndAFullTurnIn18) {
  Level level;
  level.put(role::spiked_ball, 500, 100);
  World& w = level.start();
  const InstanceId companion = level.the(role::blade_halo).id;
  const double first = w.at(companion).look.angle;
  EXPECT_DOUBLE_EQ(turn_of(0, first), 20) << "it spun once in the first frame";
  for (int f = 2; f <= 18; ++f) {
    const double before = w.at(companion).look.angle;
    level.step();
    ASSERT_TRUE(w.exists(companion));
    EXPECT_NEAR(turn_of(before, w.at(companion).look.angle), 20, 1e-9) << "frame " << f;
  }
  EXPECT_NEAR(turn_of(0, w.at(companion).look.angle), 0, 1e-9) << "a full turn in 18 frames";
}

TEST(DecorationsCompanion, ACompanionWithoutItsSmokerGoesInItsFirstFrameButItsPuffShows) {
  Level level;
  level.put(role::blade_halo, 500, 100);
  World& w = level.start();
  EXPECT_EQ(w.count(id(role::blade_halo)), 0u);
  for (const Sprite& s : w.draw_list().sprites) EXPECT_NE(s.instance, 1u) << "never drawn";
  ASSERT_EQ(w.draw_list().puffs.size(), 1u);
  const SmokePuff& p = w.draw_list().puffs[0];
  EXPECT_EQ(p.size, PuffSize::Medium);
  EXPECT_EQ(p.color, kRed);
  EXPECT_GE(p.x, 485);
  EXPECT_LT(p.x, 515);
  EXPECT_GE(p.y, 85);
  EXPECT_LT(p.y, 115);
}

TEST(DecorationsCompanion, AfterASpeedTriggerTheCompanionKeeps15AndGoesWhenItsAnchorFails) {
  Level level;
  resting_avatar(level)
      .put(Kind::EL_CAMBIO_X1, kBandInTwoFrames, 0)
      .put(role::spiked_ball, 600, 100);
  World& w = level.start();
  const InstanceId companion = level.the(role::blade_halo).id;
  const InstanceId smoker = level.the(role::spiked_ball).id;
  level.step();  // the trigger fires
  ASSERT_TRUE(w.exists(companion));
  int gone_in = 0;
  for (int frame = 3; frame <= 15 && gone_in == 0; ++frame) {
    // The anchor test of this frame sees the positions that the last frame left.
    const bool anchored = w.place_meeting(companion, 10, 10, id(role::spiked_ball));
    const double x = w.at(companion).x(), xs = w.at(smoker).x();
    level.step();
    EXPECT_DOUBLE_EQ(w.at(smoker).x() - xs, -22);
    if (!w.exists(companion)) {
      EXPECT_FALSE(anchored) << "frame " << frame;
      gone_in = frame;
      continue;
    }
    EXPECT_TRUE(anchored) << "frame " << frame;
    EXPECT_DOUBLE_EQ(w.at(companion).x() - x, -15);
    EXPECT_DOUBLE_EQ(w.at(companion).hspeed, -15);
  }
  EXPECT_GT(gone_in, 3) << "the two start together and separate by 7 per frame";
  EXPECT_NE(gone_in, 0) << "they separated";
}

TEST(DecorationsBoost, TheBoostSetsBothTo25AndALaterTriggerReaimsOnlyTheSmoker) {
  // The smoker and its companion meet the cue in frames 3 and 4 and leave it in frame 5; the
  // speed trigger meets the avatar in frame 8.
  Level level;
  resting_avatar(level).put(role::spiked_ball, 600, 100).put(Kind::O_BOOST_01, 560, 122);
  level.put(Kind::EL_CAMBIO_X1, kX + 40 + 15 * 7 + 14, 0);
  World& w = level.start();
  const InstanceId smoker = level.the(role::spiked_ball).id;
  const InstanceId companion = level.the(role::blade_halo).id;
  for (int frame = 2; frame <= 5; ++frame) level.step();
  EXPECT_DOUBLE_EQ(w.at(smoker).hspeed, -25);
  EXPECT_DOUBLE_EQ(w.at(smoker).vspeed, 0);
  ASSERT_TRUE(w.exists(companion));
  EXPECT_DOUBLE_EQ(w.at(companion).hspeed, -25);
  EXPECT_DOUBLE_EQ(w.at(companion).vspeed, 0);
  for (int frame = 6; frame <= 7; ++frame) level.step();
  EXPECT_DOUBLE_EQ(w.at(smoker).hspeed, -25);
  level.step();  // frame 8: the trigger fires
  EXPECT_DOUBLE_EQ(w.at(smoker).hspeed, -22);
  ASSERT_TRUE(w.exists(companion));
  EXPECT_DOUBLE_EQ(w.at(companion).hspeed, -25);
  const double x = w.at(companion).x();
  level.step();
  ASSERT_TRUE(w.exists(companion));
  EXPECT_DOUBLE_EQ(w.at(companion).x() - x, -25);
}

TEST(DecorationsEcho, EchoesOfASteadyDoublerLieExactlyOnIt) {
  // Placed at (600, 100), it jumps to (620, 122).
  Level level;
  level.put(Kind::O_DOBLE_01, 600, 100);
  World& w = level.start();
  const InstanceId doubler = level.the(Kind::O_DOBLE_01).id;
  EXPECT_DOUBLE_EQ(w.at(doubler).x(), 620 - 15);
  EXPECT_DOUBLE_EQ(w.at(doubler).y(), 122);
  for (int frame = 1; frame <= 30; ++frame) {
    if (frame > 1) level.step();
    SCOPED_TRACE("frame " + std::to_string(frame));
    const std::vector<const Instance*> echoes = all_of(w, Kind::O_ECHO_01);
    EXPECT_EQ(echoes.size(), static_cast<std::size_t>(frame));
    for (const Instance* e : echoes) {
      EXPECT_DOUBLE_EQ(e->x(), w.at(doubler).x());
      EXPECT_DOUBLE_EQ(e->y(), w.at(doubler).y());
      EXPECT_DOUBLE_EQ(e->hspeed, -15);
      EXPECT_DOUBLE_EQ(e->vspeed, 0);
    }
  }
}

TEST(DecorationsEcho, AfterASpeedChangeTheEarlierEchoesSpreadBehindAsATrail) {
  // The trigger fires in frame 2, so the doubler moves at 22 from frame 3 on; the echoes of
  // frames 1 and 2 keep 15 and fall behind by 7 pixels per frame.
  Level level;
  resting_avatar(level)
      .put(Kind::EL_CAMBIO_X1, kBandInTwoFrames, 0)
      .put(Kind::O_DOBLE_01, 600, 100);
  World& w = level.start();
  const InstanceId doubler = level.the(Kind::O_DOBLE_01).id;
  level.step();
  const double x2 = w.at(doubler).x();
  for (int frame = 3; frame <= 10; ++frame) {
    level.step();
    SCOPED_TRACE("frame " + std::to_string(frame));
    std::size_t slow = 0, fast = 0;
    for (const Instance* e : all_of(w, Kind::O_ECHO_01)) {
      EXPECT_DOUBLE_EQ(e->y(), 122);
      EXPECT_DOUBLE_EQ(e->vspeed, 0);
      if (e->hspeed == -15) {
        ++slow;
        EXPECT_DOUBLE_EQ(e->x(), x2 - 15 * (frame - 2));
      } else {
        ++fast;
        EXPECT_DOUBLE_EQ(e->hspeed, -22);
        EXPECT_DOUBLE_EQ(e->x(), w.at(doubler).x());
      }
    }
    EXPECT_EQ(slow, 2u);
    EXPECT_EQ(fast, static_cast<std::size_t>(frame - 2));
    EXPECT_DOUBLE_EQ(w.at(doubler).x(), x2 - 22 * (frame - 2));
  }
}

TEST(DecorationsEcho, EchoesMadeWhileTheLevelScrollsRightwardKeepMovingRightward) {
  // The reverse trigger fires in frame 2; object177, placed behind the avatar, comes back with
  // the level and turns it leftward again some frames later.
  Level level;
  level.put(Kind::NORMAL, kX, kOnFloor).floor(kFloorTop);
  level.put(role::reverse_trigger, kBandInTwoFrames, 0).put(role::speed_15, kX - 400, 0);
  level.put(Kind::O_DOBLE_01, 600, 100);
  World& w = level.start();
  const InstanceId doubler = level.the(Kind::O_DOBLE_01).id;
  std::size_t made_rightward = 0;
  int turned_back = 0;
  for (int frame = 2; frame <= 60; ++frame) {
    made_rightward += w.at(doubler).hspeed > 0;
    level.step();
    if (turned_back == 0 && made_rightward > 0 && w.at(doubler).hspeed < 0) turned_back = frame;
  }
  ASSERT_GT(turned_back, 0) << "object177 turned the level back";
  std::map<InstanceId, double> xs;
  std::size_t rightward = 0;
  for (const Instance* e : all_of(w, Kind::O_ECHO_01)) {
    xs[e->id] = e->x();
    if (e->hspeed > 0) {
      ++rightward;
      EXPECT_DOUBLE_EQ(e->hspeed, 15);
      EXPECT_DOUBLE_EQ(e->vspeed, 0);
    } else {
      EXPECT_DOUBLE_EQ(e->hspeed, -15);
    }
  }
  EXPECT_GT(made_rightward, 20u);
  EXPECT_EQ(rightward, made_rightward);
  level.step();
  for (const auto& [echo, x] : xs) {
    ASSERT_TRUE(w.exists(echo));
    EXPECT_DOUBLE_EQ(w.at(echo).x() - x, w.at(echo).hspeed);
  }
}

TEST(DecorationsEcho, EchoesFarOutsideTheViewAndMovingAwayAreRemovedTheOthersStay) {
  // The doubler moves leftward from 620 for 2000 frames, far beyond the view. Echoes less than a
  // view width outside the view are all kept, and the number alive stays bounded.
  Level level;
  level.put(Kind::O_DOBLE_01, 600, 100);
  World& w = level.start();
  std::size_t most = 0;
  for (int frame = 1; frame <= 2000; ++frame) {
    if (frame > 1) level.step();
    const std::size_t echoes = w.count(id(Kind::O_ECHO_01));
    most = std::max(most, echoes);
    const double x = 620 - 15.0 * frame;
    if (x >= -kViewWidth) {
      ASSERT_EQ(echoes, static_cast<std::size_t>(frame)) << "frame " << frame;
      continue;
    }
    std::size_t beyond = 0;
    for (const Instance* e : all_of(w, Kind::O_ECHO_01))
      beyond += e->x() + 40 < -kViewWidth - 2 * 15;
    ASSERT_LE(beyond, 2u) << "only the newest wait to be removed, frame " << frame;
  }
  EXPECT_LE(most, 140u);
  EXPECT_LE(w.live_count(), 3u);
  EXPECT_EQ(w.count(id(Kind::O_DOBLE_01)), 1u) << "the doubler itself stays";
}

TEST(DecorationsEcho, EchoesFarToTheLeftButComingBackAreKept) {
  // A doubler far left of the view: its first two echoes move away and go; after the reverse
  // trigger of frame 2 its echoes move towards the view and all stay, until they are more than a
  // view width beyond the view's right edge.
  Level level;
  level.put(Kind::NORMAL, kX, kOnFloor)
      .floor(kFloorTop)
      .put(role::reverse_trigger, kBandInTwoFrames, 0);
  level.put(Kind::O_DOBLE_01, -3000, 100);
  World& w = level.start();
  for (int frame = 2; frame <= 200; ++frame) level.step();
  std::size_t leftward = 0, rightward = 0;
  for (const Instance* e : all_of(w, Kind::O_ECHO_01)) (e->hspeed > 0 ? rightward : leftward)++;
  EXPECT_EQ(leftward, 0u);
  EXPECT_EQ(rightward, 198u) << "one per frame from frame 3 on, none removed";
  for (int frame = 201; frame <= 700; ++frame) {
    level.step();
    std::size_t beyond = 0;
    for (const Instance* e : all_of(w, Kind::O_ECHO_01)) {
      EXPECT_GE(e->x(), -3000);
      beyond += e->x() > 2 * kViewWidth + 2 * 15;
    }
    ASSERT_LE(beyond, 2u) << "frame " << frame;
  }
}

TEST(DecorationsLeaver, TheLeftMarkerStaysWhereTheLeaverStarted) {
  for (Kind trigger : {Kind::EL_CAMBIO_X1, role::reverse_trigger}) {
    SCOPED_TRACE(name(trigger));
    Level level;
    resting_avatar(level).put(trigger, kBandInTwoFrames, 0).put(role::leaver, 600, 100);
    World& w = level.start();
    ASSERT_EQ(w.count(id(role::left_mark)), 1u);
    for (int frame = 2; frame <= 20; ++frame) level.step();
    const Instance& left = level.the(role::left_mark);
    EXPECT_DOUBLE_EQ(left.x(), 600);
    EXPECT_DOUBLE_EQ(left.y(), 100);
    EXPECT_DOUBLE_EQ(left.hspeed, 0);
    EXPECT_DOUBLE_EQ(left.vspeed, 0);
    EXPECT_GT(std::fabs(level.the(role::leaver).x() - 600), 100) << "the leaver moved on";
  }
}

TEST(DecorationsSpark, ASparkMovesAtRandomAndIsGoneInTheNinthFrame) {
  Level level;
  for (int i = 0; i < 12; ++i) level.put(Kind::chispa, 100.0 * i, 300);
  World& w = level.start();
  std::set<double> hs, vs;
  for (const Instance* s : all_of(w, Kind::chispa)) {
    const double x0 = 100.0 * (s->id - 1);
    EXPECT_GE(s->hspeed, -2);
    EXPECT_LT(s->hspeed, 2);
    EXPECT_GE(s->vspeed, -5);
    EXPECT_LT(s->vspeed, 5);
    EXPECT_DOUBLE_EQ(s->x(), x0 + s->hspeed);
    EXPECT_DOUBLE_EQ(s->y(), 300 + s->vspeed);
    hs.insert(s->hspeed);
    vs.insert(s->vspeed);
  }
  EXPECT_GT(hs.size(), 6u);
  EXPECT_GT(vs.size(), 6u);
  for (int frame = 2; frame <= 8; ++frame) level.step();
  EXPECT_EQ(w.count(id(Kind::chispa)), 12u) << "alive through frame 8";
  level.step();
  EXPECT_EQ(w.count(id(Kind::chispa)), 0u) << "gone in frame 9";
}

}  // namespace
}  // namespace ritmo::testing
