// An hour of game time on every shipped level with a random but seeded control: the world stays
// bounded and finite, and every restart brings back exactly the level's first frame.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <random>
#include <string>

#include "game/game_rules.h"
#include "game/level_rooms.h"
#include "kinds/kinds.h"
#include "rooms/folder_room_source.h"
#include "rooms/room_cache.h"
#include "runtime/world.h"

namespace ritmo {
namespace {

constexpr int kHourOfFrames = 60 * 60 * kFramesPerSecond;
// Far above what any level holds at once, far below what a leak of one instance per frame
// would reach in an hour.
constexpr std::size_t kInstanceBound = 40000;

long resident_kib() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return 0;
}

bool finite(const Instance& in) {
  return std::isfinite(in.x()) && std::isfinite(in.y()) && std::isfinite(in.hspeed) &&
         std::isfinite(in.vspeed) && std::isfinite(in.gravity);
}

// The control a restless player gives: Up changes about every half second, with a few taps.
class RandomControl {
 public:
  explicit RandomControl(unsigned seed) : gen_(seed) {}
  FrameInput next() {
    FrameInput in;
    const bool held = std::uniform_int_distribution<int>(0, 14)(gen_) == 0 ? !held_ : held_;
    auto& up = in.buttons[static_cast<std::size_t>(Button::Up)];
    up = {held, held && !held_, !held && held_};
    held_ = held;
    return in;
  }

 private:
  std::mt19937 gen_;
  bool held_ = false;
};

struct Key {
  bool held, pressed, released;
  auto operator<=>(const Key&) const = default;
};

class Soak : public ::testing::TestWithParam<std::string_view> {};

TEST_P(Soak, AnHourOfPlayStaysBoundedFiniteAndRestartsExactly) {
  const std::string room(GetParam());
  const FolderRoomSource folder(RITMO_ASSETS_DIR "/rooms");
  RoomCache rooms(folder, game_rules());
  std::string error;
  const RoomLayout* layout = rooms.find(room, &error);
  ASSERT_NE(layout, nullptr) << error;

  // The level's first frame, for each way the control can stand in it.
  std::map<Key, World> first_frames;
  auto first_frame = [&](const FrameInput& in) -> const World& {
    const ButtonState& up = in[Button::Up];
    const Key key{up.held, up.pressed, up.released};
    auto it = first_frames.find(key);
    if (it == first_frames.end()) {
      World fresh(game_rules(), &rooms, 7);
      fresh.begin(*layout);
      fresh.step(in, false);
      it = first_frames.emplace(key, fresh).first;
    }
    return it->second;
  };

  World world(game_rules(), &rooms, 7);
  world.begin(*layout);
  RandomControl control(11);
  const long rss_before = resident_kib();
  std::size_t peak = 0;
  int restarts = 0;
  for (int f = 0; f < kHourOfFrames && !world.quitting(); ++f) {
    const FrameInput in = control.next();
    world.step(in, false);
    ASSERT_TRUE(world.fault().empty()) << world.fault();
    peak = std::max(peak, world.live_count());
    ASSERT_LT(world.live_count(), kInstanceBound) << "frame " << f;
    for (const Instance& i : world.instances()) ASSERT_TRUE(finite(i)) << "frame " << f;
    if (!world.events().empty() && world.events()[0].type == EventType::RoomStart) {
      ++restarts;
      ASSERT_EQ(world.room_name(), room) << "frame " << f;
      ASSERT_TRUE(world.same_room(first_frame(in))) << "restart in frame " << f;
    }
  }
  const long grown = resident_kib() - rss_before;
  RecordProperty("peak_instances", static_cast<int>(peak));
  RecordProperty("memory_growth_kib", static_cast<int>(grown));
  RecordProperty("restarts", restarts);
  std::printf("%s: peak %zu instances, memory grew %ld KiB, %d restarts\n", room.c_str(), peak,
              grown, restarts);
  EXPECT_GT(restarts, 0);
  EXPECT_LT(grown, 64 * 1024);
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, Soak, ::testing::ValuesIn(kLevelRooms));

}  // namespace
}  // namespace ritmo
