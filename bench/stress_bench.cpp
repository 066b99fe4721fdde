// A room far larger than any level, built here from the game's own kinds: a hundred thousand
// instances, mostly blocks, spikes and scenery scrolling past a ship that rests on a floor and
// leaves its trail every frame, speed triggers that re-aim the whole level, and four doublers
// that drop an echo every frame, played for ten minutes of game time.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdint>

#include "counters.h"
#include "game/game_rules.h"
#include "kinds/groups.h"
#include "kinds/kinds.h"
#include "kinds/roles.h"
#include "runtime/world.h"

namespace ritmo::bench {
namespace {

constexpr std::size_t kInstances = 100'000;
constexpr std::uint64_t kFrames = 10 * 60 * kFramesPerSecond;
constexpr double kCell = 40;
constexpr double kShipX = 320, kFloorY = 480;
constexpr Kind kShip = role::ship;
// The fastest speed the triggers set, so that the floor outlasts the run.
constexpr double kFastest = 22;
constexpr double kLength = kFastest * kFrames + 1280;
constexpr double kTriggerEvery = 20'000;
constexpr double kFloorWidth = 4 * kCell;
constexpr int kGridRows = 10;  // from the top of the view, well clear of the ship's row
constexpr std::array<Kind, 4> kGridKinds = {role::ground_block, Kind::O_PICO_02, Kind::O_PICO_04,
                                            Kind::O_DECO_02};

RoomLayout stress_room() {
  RoomLayout room;
  room.name = "STRESS";
  std::vector<Placement>& p = room.placements;
  p.reserve(kInstances);
  long long source = 0;
  auto place = [&](Kind kind, double x, double y) { p.push_back({id(kind), x, y, ++source}); };

  place(kShip, kShipX, kFloorY - kCell);
  // The sweeper stands at the view's left edge and takes the trail as it leaves.
  place(role::trail_sweeper, -2 * kCell, 0);
  for (int i = 0; i < 4; ++i) place(Kind::O_DOBLE_01, 600 + i * 4 * kCell, 3 * kCell);
  bool fast = true;
  for (double x = kTriggerEvery; x < kLength; x += kTriggerEvery, fast = !fast)
    place(fast ? Kind::EL_CAMBIO_X1 : role::speed_15, x, 0);
  for (double x = 0; x < kLength; x += kFloorWidth) place(Kind::O_PISO_01, x, kFloorY);

  const std::size_t grid = kInstances - p.size();
  // Whole pixels apart, as a level's grid places them.
  const double column_width = std::floor(kLength / static_cast<double>(grid / kGridRows + 1));
  for (std::size_t i = 0; i < grid; ++i) {
    const auto column = static_cast<double>(i / kGridRows);
    const auto row = static_cast<double>(i % kGridRows);
    place(kGridKinds[i % kGridKinds.size()], 2 * kShipX + column * column_width, row * kCell);
  }
  return room;
}

bool ship_alive(const World& world) {
  for (const Instance& in : world.instances())
    if (in.alive && in.kind == id(kShip)) return true;
  return false;
}

void BM_StressRoom(benchmark::State& state) {
  const RoomLayout room = stress_room();
  World world(game_rules(), nullptr, 0);
  std::size_t peak = 0;
  for (auto _ : state) {
    state.PauseTiming();
    world = World(game_rules(), nullptr, 0);
    world.begin(room);
    world.step(FrameInput{}, false);
    state.ResumeTiming();
    for (std::uint64_t f = 1; f < kFrames; ++f) {
      world.step(FrameInput{}, false);
      peak = std::max(peak, world.instance_count());
    }
  }
  if (!ship_alive(world)) state.SkipWithError("the ship died: the stress room is not survivable");
  const auto frames = static_cast<double>(kFrames - 1);
  state.counters["fps"] = per_second(frames);
  state.counters["frames"] = frames;
  state.counters["instances_at_start"] = static_cast<double>(room.placements.size());
  state.counters["peak_instances"] = static_cast<double>(peak);
  state.counters["ns_per_frame"] = ns_per(frames);
}
BENCHMARK(BM_StressRoom)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace ritmo::bench
