// What one frame of the engine costs on a long scrolling level: thousands of boxes sliding left
// past one avatar that tests the ground under it every frame and counts the spikes it touches,
// and what a snapshot of such a world costs. The rules are made here, so that the figures follow
// the engine alone and not whatever the game's own kinds do.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "runtime/world.h"

namespace ritmo {
namespace {

constexpr double kBoxSize = 32;
constexpr double kScrollSpeed = 15;  // pixels per frame, leftward
constexpr double kBoxSpacing = 8;    // between the left edges of consecutive boxes
constexpr int kRows = 22;            // rows of boxes down the 720-pixel view
constexpr int kSpikeEvery = 3;       // one box in three is a spike
constexpr double kAvatarX = 320, kAvatarY = 320;

void slide_left(World& world, InstanceId self) {
  world.at(self).set_motion(180, kScrollSpeed);
}

void test_ground(World& world, InstanceId self) {
  benchmark::DoNotOptimize(world.place_free(self, 0, 1));
}

void count_spike(World& world, InstanceId, InstanceId) {
  world.reloj += 1;
}

KindDef moving_box(const char* name, ImageId image, int depth) {
  KindDef def;
  def.name = name;
  def.image = image;
  def.depth = depth;
  def.on_create = slide_left;
  return def;
}

// Scenery boxes have no handler besides their motion and nothing reacts to them; spikes are
// solid, so that the ground test has something to find, and the avatar counts touching them.
struct Level {
  Ruleset rules;
  RoomLayout room;
  // Frames after the first until the last box has slid past the avatar.
  std::uint64_t frames_to_pass = 0;

  explicit Level(int boxes) {
    const ImageId box_image = rules.add_image({"box", 32, 32, 1});
    const ImageId spike_image = rules.add_image({"spike", 32, 32, 4});
    const ImageId avatar_image = rules.add_image({"avatar", 32, 32, 8});

    const KindId scenery_kind = rules.add_kind(moving_box("box", box_image, 10));
    const KindId spike_kind = rules.add_kind(moving_box("spike", spike_image, 5));
    rules.set_solid(spike_kind, true);
    KindDef avatar;
    avatar.name = "avatar";
    avatar.image = avatar_image;
    avatar.on_step = test_ground;
    const KindId avatar_kind = rules.add_kind(avatar);
    rules.on_contact(avatar_kind, spike_kind, count_spike);

    room.name = "BENCH";
    room.placements.reserve(static_cast<std::size_t>(boxes) + 1);
    for (int i = 0; i < boxes; ++i) {
      const KindId kind = i % kSpikeEvery == 0 ? spike_kind : scenery_kind;
      room.placements.push_back({kind, i * kBoxSpacing, (i % kRows) * kBoxSize, i});
    }
    room.placements.push_back({avatar_kind, kAvatarX, kAvatarY, boxes});

    const double last_left = (boxes - 1) * kBoxSpacing;
    frames_to_pass = static_cast<std::uint64_t>(
        std::max(1.0, std::ceil((last_left + kBoxSize - kAvatarX) / kScrollSpeed)));
  }
};

// A world that has run the room's first frame, so that every instance exists.
World started(const Level& level) {
  World world(level.rules, nullptr);
  world.begin(level.room);
  world.step(FrameInput{}, false);
  return world;
}

void run_frames(benchmark::State& state, bool draw) {
  const Level level(static_cast<int>(state.range(0)));
  const World fresh = started(level);
  World world = fresh;
  const FrameInput input;
  std::uint64_t since_start = 0;
  double contacts = 0;
  for (auto _ : state) {
    if (since_start == level.frames_to_pass) {
      // The level has scrolled by: start it again so that the avatar keeps meeting boxes.
      state.PauseTiming();
      contacts += world.reloj;
      world = fresh;
      since_start = 0;
      state.ResumeTiming();
    }
    world.step(input, draw);
    benchmark::DoNotOptimize(world.draw_list().sprites.data());
    ++since_start;
  }
  contacts += world.reloj;

  const auto frames = static_cast<double>(state.iterations());
  const auto instances = static_cast<double>(world.instances().size());
  state.counters["frames_per_second"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
  // Seconds per instance per frame: read "12n" as 12 ns.
  state.counters["s_per_instance"] = benchmark::Counter(
      instances, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["instances"] = instances;
  state.counters["contacts_per_frame"] = contacts / frames;
}

void BM_Frame(benchmark::State& state) {
  run_frames(state, false);
}
void BM_FrameWithDraw(benchmark::State& state) {
  run_frames(state, true);
}

// A world part-way through the level, its contact index built, as a solver would snapshot it.
World midway(const Level& level) {
  World world = started(level);
  for (std::uint64_t i = 0; i < level.frames_to_pass / 2; ++i) world.step(FrameInput{}, false);
  return world;
}

void report_per_instance(benchmark::State& state, const World& world) {
  const auto instances = static_cast<double>(world.instances().size());
  state.counters["s_per_instance"] = benchmark::Counter(
      instances, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["instances"] = instances;
}

void BM_WorldCopy(benchmark::State& state) {
  const Level level(static_cast<int>(state.range(0)));
  const World world = midway(level);
  for (auto _ : state) {
    World copy = world;
    benchmark::DoNotOptimize(copy);
    benchmark::ClobberMemory();
  }
  report_per_instance(state, world);
}

// Restoring a snapshot into a world that already holds one reuses its storage.
void BM_WorldCopyAssign(benchmark::State& state) {
  const Level level(static_cast<int>(state.range(0)));
  const World world = midway(level);
  World copy = world;
  for (auto _ : state) {
    copy = world;
    benchmark::DoNotOptimize(copy);
    benchmark::ClobberMemory();
  }
  report_per_instance(state, world);
}

BENCHMARK(BM_Frame)->Arg(5000)->Arg(50000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameWithDraw)->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WorldCopy)->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WorldCopyAssign)->Arg(5000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ritmo
