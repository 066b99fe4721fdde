#include "app/solve_command.h"

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <iomanip>
#include <ostream>
#include <sstream>
#include <string_view>

#include "app/output_file.h"
#include "app/whole_number.h"
#include "game/game_rules.h"
#include "rooms/folder_room_source.h"
#include "rooms/room_cache.h"
#include "rooms/room_reader.h"
#include "runtime/world.h"
#include "sim/input_script.h"
#include "solver/replay.h"
#include "solver/shared_rooms.h"
#include "solver/solver.h"
#include "solver/timing_windows.h"
#include "text/quoted_text.h"

namespace ritmo {
namespace {

int fail(std::ostream& err, const std::string& message) {
  err << message << '\n';
  return 2;
}

// The summary and the table of windows on `err` are the command's report too: lost, they make a
// failure, though there is nowhere left to say so.
int reported(std::ostream& err) {
  err.flush();
  return err ? 0 : 2;
}

bool names_a_file(const std::string& room) {
  return room.ends_with(".tmj") || room.find('/') != std::string::npos;
}

std::string seconds_since(std::chrono::steady_clock::time_point start) {
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  std::ostringstream text;
  text << std::fixed << std::setprecision(2) << took.count() << " s";
  return text.str();
}

std::string action_of(const KeyEvent& e) {
  return std::string(e.down ? "key_down " : "key_up ") + std::string(button_name(e.key));
}

std::string script_text(const std::string& level, const SolveResult& solved,
                        const std::string& tightest) {
  std::ostringstream text;
  text << "# " << shown_text(level) << ": beaten in frame " << solved.beaten_frame << " with "
       << solved.script.size() << " inputs; tightest window " << tightest << "\n";
  for (const KeyEvent& e : solved.script) text << e.frame << ' ' << action_of(e) << '\n';
  return text.str();
}

std::string side_text(std::uint64_t frames, bool open) {
  return std::to_string(frames) + (open ? "+" : "");
}

void write_windows(const WindowReport& report, std::ostream& err) {
  err << "frame  action          earlier  later  window\n";
  for (const InputWindow& w : report.inputs) {
    err << std::setw(5) << w.event.frame << "  " << std::left << std::setw(14) << action_of(w.event)
        << std::right << std::setw(9) << side_text(w.earlier, w.earlier_open) << std::setw(7)
        << side_text(w.later, w.later_open) << std::setw(8) << w.width() << '\n';
  }
  err << "(+: still beaten where the scan stopped, at the same key's next input or " << kMaxShift
      << " frames out)\n";
}

std::string no_solution_reason(const SolveResult& r, std::uint64_t budget) {
  if (r.budget_spent) return "the budget of " + std::to_string(budget) + " frames is spent";
  if (r.furthest_frame == 0) return "nothing to search";
  return "every branch fails; furthest: frame " + std::to_string(r.furthest_frame) + ", " +
         std::string(verdict_text(r.furthest_verdict));
}

// The key events of a simulator input file; the solver plays only keys.
KeyScript keys_of(const InputScript& input) {
  KeyScript keys;
  for (const InputEvent& e : input.events)
    if (e.action == InputAction::KeyDown || e.action == InputAction::KeyUp)
      keys.push_back({e.frame, e.key, e.action == InputAction::KeyDown});
  return keys;
}

// How fair a stored solution is: it must beat the level, then each input is moved alone.
int measure_script(const World& start, const std::string& level, const std::string& path,
                   unsigned threads, std::ostream& err) {
  const InputScript input = read_input_script(path);
  if (!input.error.empty()) return fail(err, input.error);
  const KeyScript keys = keys_of(input);
  const ReplayResult played = replay(start, keys);
  if (played.verdict != Verdict::Beaten)
    return fail(err, shown_path(path) + ": does not beat " + shown_text(level) + " (" +
                         std::string(verdict_text(played.verdict)) + " in frame " +
                         std::to_string(played.frame) + ")");
  const WindowReport windows = timing_windows(start, keys, played.frame, threads);
  const std::optional<std::uint64_t> tightest = windows.tightest();
  err << shown_text(level) << ": " << shown_path(path) << " beats it in frame " << played.frame
      << " with " << keys.size() << " inputs, tightest window "
      << (tightest ? std::to_string(*tightest) + " frames" : "none") << '\n';
  write_windows(windows, err);
  return reported(err);
}

}  // namespace

int run_solve(const SolveCommandOptions& options, std::ostream& out, std::ostream& err) {
  const std::optional<std::uint64_t> threads = parse_whole_number(options.threads);
  if (!threads || *threads > 1024)
    return fail(err, "ritmo solve: --threads must be a whole number up to 1024, not " +
                         quoted_text(options.threads));
  const std::optional<std::uint64_t> budget = parse_whole_number(options.budget);
  if (!budget || *budget == 0)
    return fail(err, "ritmo solve: --budget must be a positive whole number, not " +
                         quoted_text(options.budget));

  const Ruleset& rules = game_rules();
  const FolderRoomSource folder(options.rooms_dir);
  RoomCache rooms(folder, rules);
  const RoomLayout* level = nullptr;
  if (names_a_file(options.room)) {
    RoomRead read = read_room_file(options.room, rules);
    if (!read.room) return fail(err, read.error);
    level = &rooms.add(std::move(*read.room));
  } else {
    std::string error;
    level = rooms.find(options.room, &error);
    if (!level)
      return fail(err,
                  "ritmo solve: cannot start room " + quoted_text(options.room) + ": " + error);
  }

  const auto start_time = std::chrono::steady_clock::now();
  const SharedRooms shared_rooms(rooms);
  World start(rules, &shared_rooms, 0);
  start.begin(*level);
  if (options.script_file)
    return measure_script(start, level->name, *options.script_file, static_cast<unsigned>(*threads),
                          err);
  SolveOptions solve_options;
  solve_options.threads = static_cast<unsigned>(*threads);
  solve_options.frame_budget = *budget;
  const SolveResult solved = solve(start, solve_options);
  if (!solved.solved) {
    return fail(err, shown_text(level->name) + ": no solution found after " +
                         seconds_since(start_time) + ", " +
                         std::to_string(solved.frames_simulated) + " frames simulated (" +
                         no_solution_reason(solved, *budget) + ")");
  }
  const WindowReport windows =
      timing_windows(start, solved.script, solved.beaten_frame, solve_options.threads);
  if (!windows.beats)
    return fail(err,
                shown_text(level->name) + ": the solution found does not replay; nothing written");
  const std::optional<std::uint64_t> tightest = windows.tightest();
  const std::string tightest_text = tightest ? std::to_string(*tightest) + " frames" : "none";

  const std::string text = script_text(level->name, solved, tightest_text);
  if (options.out_file) {
    int error_number = 0;
    if (!write_output_file(*options.out_file, text, &error_number))
      return fail(err,
                  "ritmo solve: " +
                      cannot_write(quoted_text(*options.out_file, kShownPathLength), error_number));
  } else {
    out << text;
    out.flush();
    if (!out) return fail(err, "ritmo solve: " + cannot_write("standard output", errno));
  }
  err << shown_text(level->name) << ": solved in " << seconds_since(start_time) << ", "
      << solved.frames_simulated + windows.frames_simulated << " frames simulated, "
      << solved.script.size() << " inputs, tightest window " << tightest_text << '\n';
  if (options.windows) write_windows(windows, err);
  return reported(err);
}

}  // namespace ritmo
