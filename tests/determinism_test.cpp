// The same room, seed and input always give the same run, also across a snapshot and restore.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <random>

#include "game/game_rules.h"
#include "rooms/folder_room_source.h"
#include "rooms/room_cache.h"
#include "run_binary.h"
#include "runtime/world.h"

namespace ritmo {
namespace {

// Each frame flips the Up state with a chance of one in twelve, otherwise keeps it. Raw generator
// output with a modulo, not a library distribution, gives the same track for a seed on every
// standard library.
std::vector<FrameInput> random_control(int frames, unsigned seed) {
  std::mt19937 gen(seed);
  std::vector<FrameInput> inputs;
  bool held = false;
  for (int f = 0; f < frames; ++f) {
    FrameInput in;
    const bool now = gen() % 12 == 0 ? !held : held;
    // The order is down now, just pressed, just released: going from up to down gives {true, true,
    // false}, and staying down gives {true, false, false}. The edges need the previous frame's
    // held, so it is updated afterwards.
    in.buttons[static_cast<std::size_t>(Button::Up)] = {now, now && !held, !now && held};
    held = now;
    inputs.push_back(in);
  }
  return inputs;
}

TEST(Determinism, TwoRunsOfTheSimulatorPrintTheSameBytes) {
  const std::string input = fresh_dir("determinism_") + "taps.txt";
  // The temporary stream closes at the end of this statement, so the taps are on disk before the
  // first run.
  std::ofstream(input) << "10 key_down Up\n40 key_up Up\n41 key_down Up\n300 key_up Up\n";
  const std::vector<std::string> args = {"sim", "--start", "ESPECTRE", "--frames", "400", "--input",
                                         input, "--seed",  "5",        "--trace",  "all"};
  const Outcome first = run_ritmo(args);
  const Outcome second = run_ritmo(args);
  ASSERT_EQ(first.status, 0) << first.err;
  // Without a size floor, two empty traces would compare equal and pass.
  EXPECT_GT(first.out.size(), 100000u);
  // Comparing inside EXPECT_TRUE keeps a mismatch from printing both huge traces.
  EXPECT_TRUE(first.out == second.out);
}

TEST(Determinism, AWorldRestoredFromASnapshotRunsOnExactlyAsTheOriginal) {
  const FolderRoomSource folder(RITMO_ASSETS_DIR "/rooms");
  RoomCache rooms(folder, game_rules());
  std::string error;
  const RoomLayout* layout = rooms.find("PENTAKILL", &error);
  ASSERT_NE(layout, nullptr) << error;
  const std::vector<FrameInput> inputs = random_control(900, 3);
  // 0 copies a world that has begun but not stepped; 444 leaves 456 of the 900 frames to compare.
  for (int snapshot_at : {0, 1, 37, 150, 444}) {
    World original(game_rules(), &rooms, 9);
    original.begin(*layout);
    for (int f = 0; f < snapshot_at; ++f) original.step(inputs[static_cast<std::size_t>(f)]);
    World restored = original;
    for (std::size_t f = static_cast<std::size_t>(snapshot_at); f < inputs.size(); ++f) {
      original.step(inputs[f]);
      restored.step(inputs[f]);
      // Checking after each step stops the test at the first frame that diverges.
      ASSERT_TRUE(original.same_state(restored))
          << "snapshot at " << snapshot_at << ", frame " << f;
      ASSERT_EQ(original.events(), restored.events());
    }
  }
}

}  // namespace
}  // namespace ritmo
