// A room drawn with snapping off puts its scenery between pixels, where riding the scroll group
// means adding the step once for each frame missed rather than multiplying it. The simulator's
// full trace of such a room, stored replay and all, must equal a run that moves every instance
// itself each frame.
#include <gtest/gtest.h>

#include <string>

#include "game/game_rules.h"
#include "rooms/folder_room_source.h"
#include "rooms/room_cache.h"
#include "runtime/world.h"
#include "sim/frame_report.h"
#include "sim/input_script.h"
#include "sim/json_lines.h"
#include "sim/traced_kinds.h"

namespace ritmo {
namespace {

// Long enough for scenery to scroll from far out into view and past the avatar.
constexpr std::uint64_t kFrames = 900;

// The lines `ritmo sim --trace all` would print for the room's first frames, played by its
// stored replay.
std::string full_trace(const RoomLibrary& rooms, const RoomLayout& room, const InputScript& script,
                       bool groups) {
  std::string fault;
  const KindSet all = *parse_traced_kinds("all", game_rules(), &fault);
  World world(game_rules(), &rooms, 0);
  world.ride_scroll_groups(groups);
  world.begin(room);
  InputCollector input;
  JsonLine line;
  std::string trace;
  std::size_t next = 0;
  for (std::uint64_t frame = 1; frame <= kFrames && !world.quitting(); ++frame) {
    for (; next < script.events.size() && script.events[next].frame == frame; ++next)
      apply_input_event(script.events[next], input);
    world.step(input.take_frame(), /*draw=*/false);
    write_frame_report(world, all, line);
    trace.append(line.text()).push_back('\n');
  }
  return trace;
}

TEST(OffGrid, SceneryBetweenPixelsTracesAsIfEveryInstanceMovedItself) {
  const struct {
    const char* level;
    double shift;
  } cases[] = {
      {"LVL_05_ROOM", 0.5},
      {"LIFT", 1.0 / 3},
      {"LVL_05_ROOM", 0.1},
  };
  const FolderRoomSource folder(RITMO_ASSETS_DIR "/rooms");
  const RoomCache rooms(folder, game_rules());
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.level) + " shifted by " + std::to_string(c.shift));
    std::string error;
    const RoomLayout* shipped = rooms.find(c.level, &error);
    ASSERT_NE(shipped, nullptr) << error;
    RoomLayout shifted = *shipped;
    for (Placement& p : shifted.placements) p.x += c.shift;
    const InputScript script =
        read_input_script(std::string(RITMO_ASSETS_DIR "/replays/") + c.level + ".txt");
    ASSERT_TRUE(script.error.empty()) << script.error;
    const std::string riding = full_trace(rooms, shifted, script, true);
    const std::string reference = full_trace(rooms, shifted, script, false);
    EXPECT_GT(riding.size(), 100000u);
    EXPECT_TRUE(riding == reference);  // megabytes: not printed
  }
}

}  // namespace
}  // namespace ritmo
