/*
 * Plays a level through from one or two input scripts and hands the results to the picture writer.
 * The first script must win, as the scenery is drawn from it; the second gives the avatar's trail
 * and the press marks, and may end in a death. Both are the same script when no input is given or
 * nothing is stored. Each replay gets a new session, and whatever goes wrong before the drawing is
 * reported as one line with status 2.
 */
#include "app/preview_command.h"

#include <filesystem>
#include <ostream>

#include "app/first_room.h"
#include "app/level_tempo.h"
#include "app/picture_output.h"
#include "app/stored_solution.h"
#include "desktop/level_preview.h"
#include "game/game_rules.h"
#include "text/quoted_text.h"

namespace ritmo {
namespace {

constexpr const char* kCommand = "ritmo preview";
// Longer than any level is meant to be: a run that has not ended by then is not drawn further.
constexpr std::uint64_t kFrameLimit = std::uint64_t{10} * 60 * kFramesPerSecond;

int fail(std::ostream& err, const std::string& message) {
  err << message << '\n';
  return 2;
}

// Keeps the frames in script order. Releases and other keys are passed over, so a held press
// counts once, at the frame it begins.
std::vector<std::uint64_t> presses_of(const InputScript& script) {
  std::vector<std::uint64_t> presses;
  for (const InputEvent& event : script.events)
    if ((event.action == InputAction::KeyDown && event.key == Button::Up) ||
        event.action == InputAction::MouseDown)
      presses.push_back(event.frame);
  return presses;
}

// The session is made here and dropped afterwards, so each call plays from the start of the room
// with seed 0. The script is taken by value because playing it uses it up.
AvatarTrail trail_of(const RoomLibrary& rooms, const RoomLayout& first, InputScript script) {
  PlaySession session(game_rules(), rooms, 0, first);
  session.play_script(std::move(script));
  return follow_avatar(session, kFrameLimit);
}

// Why a run of `file` does not show the whole level, or "" when it does.
std::string short_of_the_end(const AvatarTrail& trail, const std::string& file) {
  // A finished run is good whatever else the trail holds. After that a fault is named before a
  // death, and the frame limit is blamed only when neither is there.
  if (trail.finished) return {};
  const std::string what = quoted_text(file, kShownPathLength);
  if (!trail.fault.empty()) return what + ": " + trail.fault;
  if (trail.death) return what + " dies at frame " + std::to_string(*trail.death);
  return what + " does not reach a level end within " + std::to_string(kFrameLimit) + " frames";
}

}  // namespace

int run_preview(const PreviewOptions& options, std::ostream& err) {
  const Ruleset& rules = game_rules();
  RunRooms rooms(options.start, rules, kCommand);
  const RoomLayout* first = rooms.first();
  if (!first) return fail(err, rooms.fault());

  // The scenery is drawn by a run that wins: the level's stored solution, or else the input.
  const std::string stored =
      stored_solution(options.start.room_file, options.assets_dir, first->name);
  const bool has_stored = std::filesystem::is_regular_file(stored);
  if (!has_stored && !options.input_file)
    return fail(err, std::string(kCommand) + ": " + quoted_text(first->name) +
                         " has no stored solution (" + quoted_text(stored, kShownPathLength) +
                         "): give --input FILE");
  // One of the two exists here: the check above has returned when there is neither a stored
  // solution nor an input.
  const std::string scenery_file = has_stored ? stored : *options.input_file;
  const std::string run_file = options.input_file.value_or(stored);
  InputScript scenery_script = read_input_script(scenery_file);
  if (!scenery_script.error.empty()) return fail(err, scenery_script.error);
  InputScript run_script = read_input_script(run_file);
  if (!run_script.error.empty()) return fail(err, run_script.error);
  // The script is copied into this trial run, as it is needed again for the scenery session below.
  const std::string short_end =
      short_of_the_end(trail_of(rooms.rooms(), *first, scenery_script), scenery_file);
  if (!short_end.empty())
    return fail(
        err, std::string(kCommand) + ": the scenery is drawn by a winning run, but " + short_end);

  const LevelTempo tempo = level_tempo(*first, options.assets_dir + "/music");
  if (!tempo.error.empty()) return fail(err, tempo.error);
  PreviewLook look;
  look.tempo = tempo.tempo;
  PreviewRun run{trail_of(rooms.rooms(), *first, run_script), presses_of(run_script)};
  // Only a fault stops the picture here. A death, or a run that stops short of the level end,
  // still leaves a trail to draw.
  if (!run.trail.fault.empty())
    return fail(err, std::string(kCommand) + ": " + quoted_text(run_file, kShownPathLength) + ": " +
                         run.trail.fault);

  // A new session, since the one that tested the winning run was local to trail_of. It takes the
  // same seed, room and script, so that it follows the run just tested.
  PlaySession scenery(rules, rooms.rooms(), 0, *first);
  scenery.play_script(std::move(scenery_script));
  return write_picture(
      kCommand, options.assets_dir, err,
      [&](const FontFiles& fonts, std::vector<std::string>* font_faults, std::string* fault) {
        return write_level_preview_png(scenery, kFrameLimit, run, look, fonts, options.out_file,
                                       font_faults, fault);
      });
}

}  // namespace ritmo
