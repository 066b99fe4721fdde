/*
 * Builds a small ruleset and a room in code and starts worlds on them. Images are added before the
 * kinds that show them, and kinds before the contact and the placements, because each step needs
 * the ids returned by the one before. In play the boxes slide left past a still avatar, and every
 * contact with a spike raises the world's `reloj`, which serves as the tally.
 */
#include "synthetic_scene.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>

namespace ritmo::bench {
namespace {

// Set once at creation and equal for all boxes, so the layout keeps its spacing as it slides.
void slide_left(World& world, InstanceId self) {
  world.at(self).set_motion(180, kScrollSpeed);
}

void test_ground(World& world, InstanceId self) {
  // The answer is not used; without this the compiler could be free to drop the test being
  // measured.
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

}  // namespace

SyntheticScene::SyntheticScene(int boxes, double offset) {
  const ImageId box_image = rules.add_image({"box", 32, 32, 1});
  const ImageId spike_image = rules.add_image({"spike", 32, 32, 4});
  const ImageId avatar_image = rules.add_image({"avatar", 32, 32, 8});

  scenery_kind = rules.add_kind(moving_box("box", box_image, 10));
  spike_kind = rules.add_kind(moving_box("spike", spike_image, 5));
  rules.set_solid(spike_kind, true);
  KindDef avatar;
  avatar.name = "avatar";
  avatar.image = avatar_image;
  avatar.on_step = test_ground;
  avatar_kind = rules.add_kind(avatar);
  rules.on_contact(avatar_kind, spike_kind, count_spike);

  room.name = "BENCH";
  room.placements.reserve(static_cast<std::size_t>(boxes) + 1);
  // Box 25, for example, is scenery (25 % 3 is 1), at x 200 plus the offset and in row 3, so y is
  // 96.
  for (int i = 0; i < boxes; ++i) {
    const KindId kind = i % kSpikeEvery == 0 ? spike_kind : scenery_kind;
    room.placements.push_back({kind, i * kBoxSpacing + offset, (i % kRows) * kBoxSize, i});
  }
  room.placements.push_back({avatar_kind, kAvatarX, kAvatarY, boxes});

  const double last_left = (boxes - 1) * kBoxSpacing;
  // For 1000 boxes the last left edge is 7992, so its right edge has 7704 pixels to go, and at 15
  // a frame that takes 514 frames. Few boxes may start already past the avatar, hence the minimum
  // of 1.
  frames_to_pass = static_cast<std::uint64_t>(
      std::max(1.0, std::ceil((last_left + kBoxSize - kAvatarX) / kScrollSpeed)));
}

World started(const SyntheticScene& scene, bool groups) {
  World world(scene.rules, nullptr);
  // Chosen before the room begins, so that it holds from the first frame on.
  world.ride_scroll_groups(groups);
  world.begin(scene.room);
  world.step(FrameInput{}, false);
  return world;
}

}  // namespace ritmo::bench
