// The synthetic scene that the engine's per-frame figures are measured on: thousands of boxes
// sliding left past one avatar that tests the ground under it every frame and counts the spikes
// it touches. Its rules are made here, so that the figures follow the engine alone and not
// whatever the game's own kinds do; the rival contact finders read the same layout.
#pragma once

#include <array>
#include <cstdint>

#include "runtime/room_layout.h"
#include "runtime/ruleset.h"
#include "runtime/world.h"

namespace ritmo::bench {

inline constexpr double kBoxSize = 32;
inline constexpr double kScrollSpeed = 15;  // pixels per frame, leftward
inline constexpr double kBoxSpacing = 8;    // between the left edges of consecutive boxes
inline constexpr int kRows = 22;            // rows of boxes down the 720-pixel view
inline constexpr int kSpikeEvery = 3;       // one box in three is a spike
inline constexpr double kAvatarX = 320, kAvatarY = 320;
// The boxes of the scenes that the per-frame figures are measured on, from a short level to a
// hundred times a long one, in steps even on a log scale.
inline constexpr std::array<int, 7> kSceneSizes = {1000, 2000, 5000, 10000, 20000, 50000, 100000};

// Scenery boxes have no handler besides their motion and nothing reacts to them; spikes are
// solid, so that the ground test has something to find, and the avatar counts touching them.
struct SyntheticScene {
  Ruleset rules;
  RoomLayout room;
  KindId scenery_kind = 0, spike_kind = 0, avatar_kind = 0;
  // Frames after the first until the last box has slid past the avatar.
  std::uint64_t frames_to_pass = 0;

  // `offset` shifts every box off the pixel grid by that much: boxes placed so cannot share one
  // scroll offset exactly, and the engine moves each of them every frame.
  explicit SyntheticScene(int boxes, double offset = 0);
};

// A world that has run the room's first frame, so that every instance exists; without `groups`
// every instance moves itself each frame.
World started(const SyntheticScene& scene, bool groups = true);

}  // namespace ritmo::bench
