/*
 * Turns a level's name into a world ready to start and the frame inputs that beat it, and keeps
 * the result for later callers. A request is looked up by name and shift; on a miss the room is
 * loaded, moved if asked, played by its stored script under the solver's judge, and the script is
 * then cut into one input per frame. A failure on the way ends up as text in the run, which
 * `playable` turns into a skipped benchmark.
 */
#include "shipped_levels.h"

#include <map>
#include <utility>

#include "game/game_rules.h"
#include "rooms/folder_room_source.h"
#include "rooms/room_cache.h"
#include "sim/input_script.h"
#include "solver/key_script.h"
#include "solver/replay.h"

namespace ritmo::bench {
namespace {

// The folder is declared first because the cache is built on it; statics are destroyed in reverse
// order, so the source lasts as long as the cache.
const RoomCache& cached_rooms() {
  static const FolderRoomSource folder(RITMO_ASSETS_DIR "/rooms");
  static const RoomCache rooms(folder, game_rules());
  return rooms;
}

// On failure `error` is set and `start` stays empty, so callers must check the error before they
// use the world.
LevelRun read_level_run(std::string_view level, double shift) {
  LevelRun run;
  const std::string name(level);
  std::string error;
  const RoomLayout* room = cached_rooms().find(name, &error);
  if (!room) {
    run.error = name + ": " + error;
    return run;
  }
  if (shift != 0) {
    // The cached room is shared with the unshifted run, so a copy is moved instead. Holding it by
    // pointer keeps its address the same when the run is moved into the map.
    run.shifted = std::make_unique<RoomLayout>(*room);
    for (Placement& p : run.shifted->placements) p.x += shift;
    room = run.shifted.get();
  }
  const std::string path = RITMO_ASSETS_DIR "/replays/" + name + ".txt";
  const InputScript script = read_input_script(path);
  if (!script.error.empty()) {
    run.error = script.error;
    return run;
  }
  KeyScript keys;
  for (const InputEvent& e : script.events) {
    if (e.action != InputAction::KeyDown && e.action != InputAction::KeyUp) {
      run.error = path + ": frame " + std::to_string(e.frame) + ": not a key event";
      return run;
    }
    keys.push_back({e.frame, e.key, e.action == InputAction::KeyDown});
  }

  World start(game_rules(), &cached_rooms(), 0);
  start.begin(*room);
  const ReplayResult played = replay(start, keys);
  if (played.verdict != Verdict::Beaten) {
    run.error = path + ": does not beat " + name + (shift != 0 ? " shifted" : "") + " (" +
                std::string(verdict_text(played.verdict)) + " in frame " +
                std::to_string(played.frame) + ")";
    return run;
  }

  InputCollector collector;
  std::size_t next = 0;
  // A level beaten in frame 900 gives 900 inputs, with frame 1 at index 0; later events are
  // dropped. The events must be in frame order, since `next` waits at the first one whose frame
  // has not come. Frames without events take an input too.
  for (std::uint64_t frame = 1; frame <= played.frame; ++frame) {
    for (; next < script.events.size() && script.events[next].frame == frame; ++next)
      apply_input_event(script.events[next], collector);
    run.inputs.push_back(collector.take_frame());
  }
  run.start.emplace(std::move(start));
  return run;
}

}  // namespace

const RoomLibrary& shipped_rooms() {
  return cached_rooms();
}

const LevelRun& shifted_level_run(std::string_view level, double shift) {
  static std::map<std::pair<std::string, double>, LevelRun> runs;
  const std::pair<std::string, double> key(level, shift);
  auto it = runs.find(key);
  // A failed run is stored as well, so it is not tried again. Map entries stay in place when
  // others are added, which keeps references returned earlier valid.
  if (it == runs.end()) it = runs.emplace(key, read_level_run(level, shift)).first;
  return it->second;
}

const LevelRun& level_run(std::string_view level) {
  return shifted_level_run(level, 0);
}

bool playable(benchmark::State& state, const LevelRun& run) {
  if (run.error.empty()) return true;
  state.SkipWithError(run.error.c_str());
  // After the skip this loop makes no passes; entering it takes the state through its normal start
  // and finish.
  for (auto _ : state) {
  }
  return false;
}

}  // namespace ritmo::bench
