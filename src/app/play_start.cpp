/*
 * Turns the place given with --at into a start point: a frame, and an input script that brings the
 * player to it. plan_start finds the level, uses its tempo to get the frame, chooses a script and
 * plays it in a trial session. The options are changed only once that trial succeeds, and an empty
 * string means success.
 */
#include "app/play_start.h"

#include <filesystem>

#include "app/level_tempo.h"
#include "app/stored_solution.h"
#include "game/game_rules.h"
#include "game/level_rooms.h"
#include "rooms/folder_room_source.h"
#include "rooms/room_cache.h"
#include "rooms/room_reader.h"
#include "solver/shared_rooms.h"
#include "solver/solver.h"
#include "text/quoted_text.h"

namespace ritmo {
namespace {

constexpr const char* kCommand = "ritmo play";
// Keys have no pointer place, so both coordinates are zero.
InputScript input_of(const KeyScript& keys) {
  InputScript script;
  for (const KeyEvent& key : keys)
    script.events.push_back(
        {key.frame, key.down ? InputAction::KeyDown : InputAction::KeyUp, key.key, 0, 0});
  return script;
}

// The run to the start point when the level keeps none: the solver's, on every core.
std::optional<InputScript> solved(const Ruleset& rules, const RoomCache& rooms,
                                  const RoomLayout& level) {
  // Declared before the world, which keeps a pointer to it, and so destroyed after it.
  const SharedRooms shared(rooms);
  World start(rules, &shared, 0);
  start.begin(level);
  SolveOptions options;
  options.threads = 0;
  const SolveResult result = solve(start, options);
  if (!result.solved) return std::nullopt;
  return input_of(result.script);
}

}  // namespace

std::string plan_start(const std::string& at, DesktopOptions* options) {
  const Ruleset& rules = game_rules();
  const FolderRoomSource folder(options->rooms_dir);
  RoomCache rooms(folder, rules);
  std::string error;
  const RoomLayout* level = nullptr;
  std::optional<std::string> room_file;
  if (!options->room_file.empty()) {
    RoomRead read = read_room_file(options->room_file, rules);
    if (!read.room) return read.error;
    level = &rooms.add(std::move(*read.room));
    // Stays empty for a room found by name, which is how stored_solution tells the two cases
    // apart.
    room_file = options->room_file;
  } else {
    level = rooms.find(options->start_room, &error);
    if (!level)
      return std::string(kCommand) + ": cannot start room " + quoted_text(options->start_room) +
             ": " + error;
  }
  if (!is_level_room(level->name, level->marked_as_level))
    return std::string(kCommand) + ": " + not_a_level("--at", level->name);
  const LevelTempo tempo = level_tempo(*level, options->assets_dir + "/music");
  if (!tempo.error.empty()) return tempo.error;
  const std::optional<std::uint64_t> frame = start_frame(at, tempo.tempo, &error);
  if (!frame) return std::string(kCommand) + ": " + error;

  StartPoint start{*frame, {}};
  const std::string stored = stored_solution(room_file, options->assets_dir, level->name);
  // An input file that was given wins over the stored solution, and the solver's search is the
  // last resort. An unreadable script ends in its error and does not fall through to the solver.
  if (!options->input_file.empty() || std::filesystem::is_regular_file(stored)) {
    const std::string file = options->input_file.empty() ? stored : options->input_file;
    start.script = read_input_script(file);
    if (!start.script.error.empty()) return start.script.error;
  } else if (std::optional<InputScript> found = solved(rules, rooms, *level)) {
    start.script = std::move(*found);
  } else {
    return std::string(kCommand) + ": " + quoted_text(level->name) +
           " has no stored solution and the solver finds none: give --input FILE to get to --at";
  }
  // Plays the script up to the frame first, so that a run that does not get there is told as a
  // message before the game starts.
  PlaySession trial(rules, rooms, kStartPointSeed, *level);
  const std::string why = bring_to_frame(trial, start);
  if (!why.empty()) return std::string(kCommand) + ": " + start_not_reached(level->name, at, why);
  // The start point now carries the script, so the file is cleared and the game is not handed the
  // same input twice.
  options->input_file.clear();
  options->start = std::move(start);
  return {};
}

}  // namespace ritmo
