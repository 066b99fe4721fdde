/*
 * Finds an input script that beats a level, or takes a stored one, and tells how tight its timing
 * is. run_solve checks the options, loads the room and begins one World in it; that World is
 * passed on as const, so the search, the replays and the measurements start from the same state.
 * found_script or stored_script then yields a LevelScript, or an exit status that ends the
 * command. Given a LevelScript, report_on writes the full report and measure_script a short one
 * for a stored script; a script found without a report has been written out already.
 */
#include "app/solve_command.h"

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <iomanip>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <string_view>
#include <variant>
#include <vector>

#include "app/level_scroll.h"
#include "app/level_tempo.h"
#include "app/report_text.h"
#include "app/room_warnings.h"
#include "app/whole_number.h"
#include "files/output_file.h"
#include "game/game_rules.h"
#include "rooms/folder_room_source.h"
#include "rooms/room_cache.h"
#include "rooms/room_reader.h"
#include "runtime/world.h"
#include "sim/input_script.h"
#include "solver/centred_script.h"
#include "solver/level_report.h"
#include "solver/level_targets.h"
#include "solver/replay.h"
#include "solver/script_probe.h"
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
  // Flushed first, because text still in the buffer has not had its chance to fail.
  err.flush();
  return err ? 0 : 2;
}

// `cave.tmj` and `levels/cave` are taken as files, plain `cave` as the name of a room to look up.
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

// One `#` line of summary, then a line for each event, such as `12 key_down NAME`: the form
// stored_script takes back through read_input_script and keys_of.
std::string script_text(const std::string& level, const KeyScript& script,
                        std::uint64_t beaten_frame, const std::string& tightest) {
  std::ostringstream text;
  text << "# " << shown_text(level) << ": beaten in frame " << beaten_frame << " with "
       << script.size() << " inputs; tightest window " << tightest << "\n";
  for (const KeyEvent& e : script) text << e.frame << ' ' << action_of(e) << '\n';
  return text.str();
}

// How far from the avatar's column a hazard may lie and still be what it died on: a cell, for a
// form wider than the column or a death a frame early.
constexpr double kColumnSlack = 40;

// The hazard that the level's scroll brings to the avatar's column in `frame`, by its source
// line when the room knows it: what the furthest branch most likely died on.
std::string hazard_at_avatar(const RoomLayout& level, std::uint64_t frame) {
  const std::optional<LevelScroll> scroll = LevelScroll::of(level);
  // Where no hazard can be named the result is empty, so callers append it without a test.
  if (!scroll) return {};
  const double moved = scroll->scroll_after(frame);
  const Extent& column = scroll->column();
  const Placement* nearest = nullptr;
  for (const Placement& p : level.placements) {
    if (!is_hazard(p.kind)) continue;
    const Extent e = extent_of(p);
    // Placements are compared where the scroll has brought them. With a column from 200 to 240 and
    // 650 scrolled, a hazard from 900 to 940 lies at 250 to 290 and counts, since the slack widens
    // the column to 160 to 280. One that only touches the edge of that range does not.
    if (e.right - moved <= column.left - kColumnSlack ||
        e.left - moved >= column.right + kColumnSlack)
      continue;
    if (!nearest ||
        std::abs(e.left - moved - column.left) < std::abs(nearest->x - moved - column.left))
      nearest = &p;
  }
  if (!nearest) return {};
  return "; there then: " + object_place(*nearest) + " (" + game_rules().kind(nearest->kind).name +
         ")";
}

std::string no_solution_reason(const SolveResult& r, std::uint64_t budget,
                               const RoomLayout& level) {
  // The budget comes first: a search cut short has not shown that every branch fails.
  if (r.budget_spent) return "the budget of " + std::to_string(budget) + " frames is spent";
  if (r.furthest_frame == 0) return "nothing to search";
  // Only a death gets a hazard named beside it; other verdicts stand alone.
  return "every branch fails; furthest: frame " + std::to_string(r.furthest_frame) + ", " +
         std::string(verdict_text(r.furthest_verdict)) +
         (r.furthest_verdict == Verdict::Died ? hazard_at_avatar(level, r.furthest_frame) : "");
}

// The key events of a simulator input file; the solver plays only keys.
KeyScript keys_of(const InputScript& input) {
  // The events keep their order and other actions are dropped without a word, so stored_script
  // judges a file by its keys alone.
  KeyScript keys;
  for (const InputEvent& e : input.events)
    if (e.action == InputAction::KeyDown || e.action == InputAction::KeyUp)
      keys.push_back({e.frame, e.key, e.action == InputAction::KeyDown});
  return keys;
}

std::string tightest_text(const WindowReport& windows) {
  const std::optional<std::uint64_t> tightest = windows.tightest();
  return tightest ? std::to_string(*tightest) + " frames" : "none";
}

// The script a command is about: read from a file, or found and centred.
struct LevelScript {
  KeyScript keys;
  std::uint64_t beaten_frame = 0;
  std::string source;  // the file, or how it was found, for the report
  // A script found has its run and its windows measured already.
  std::shared_ptr<const ScriptProbe> probe;
  // Set whenever `probe` is: report_on tests only `probe` and then dereferences this.
  std::optional<WindowReport> windows;
};

// A stored script, which must beat the level; an exit status when it cannot be had.
std::variant<LevelScript, int> stored_script(const World& start, const RoomLayout& room,
                                             const std::string& path, std::ostream& err) {
  const std::string& level = room.name;
  const InputScript input = read_input_script(path);
  if (!input.error.empty()) return fail(err, input.error);
  LevelScript script{keys_of(input), 0, path, nullptr, std::nullopt};
  // Replayed before anything is measured, because the windows and the report take beaten_frame as
  // the frame in which these keys win.
  const ReplayResult played = replay(start, script.keys);
  if (played.verdict != Verdict::Beaten)
    return fail(err,
                shown_path(path) + ": does not beat " + shown_text(level) + " (" +
                    std::string(verdict_text(played.verdict)) + " in frame " +
                    std::to_string(played.frame) +
                    (played.verdict == Verdict::Died ? hazard_at_avatar(room, played.frame) : "") +
                    ")");
  script.beaten_frame = played.frame;
  return script;
}

// A script searched for, centred and written out (to `out` only when no report takes it), with
// its summary on `err` when there is no report.
std::variant<LevelScript, int> found_script(const World& start, const RoomLayout& room,
                                            const SolveCommandOptions& options, unsigned threads,
                                            std::uint64_t budget, std::ostream& out,
                                            std::ostream& err) {
  const std::string& level = room.name;
  // Read again for the summary, so the time given there covers centring and measuring as well as
  // the search.
  const auto start_time = std::chrono::steady_clock::now();
  SolveOptions solve_options;
  solve_options.threads = threads;
  solve_options.frame_budget = budget;
  const SolveResult solved = solve(start, solve_options);
  if (!solved.solved) {
    return fail(err, shown_text(level) + ": no solution found after " + seconds_since(start_time) +
                         ", " + std::to_string(solved.frames_simulated) + " frames simulated (" +
                         no_solution_reason(solved, budget, room) + ")");
  }
  // From here on both the keys and the beaten frame come from `centred`; taking one of them from
  // `solved` would pair keys with the frame of another run.
  const CentredScript centred = centred_script(start, solved.script, solved.beaten_frame, threads);
  const WindowReport windows =
      timing_windows(*centred.probe, start, centred.script, centred.beaten_frame, threads);
  // Checked before any output, so a script that fails its replay reaches neither the file nor
  // `out`.
  if (!windows.beats)
    return fail(err, shown_text(level) + ": the solution found does not replay; nothing written");
  const std::string text =
      script_text(level, centred.script, centred.beaten_frame, tightest_text(windows));
  // A named file gets the script with or without a report. With no file it goes to `out`, unless
  // the report needs that stream for itself.
  if (options.out_file) {
    int error_number = 0;
    if (!write_output_file(*options.out_file, text, &error_number))
      return fail(err,
                  "ritmo solve: " +
                      cannot_write(quoted_text(*options.out_file, kShownPathLength), error_number));
  } else if (!options.report) {
    out << text;
    // Flushed at once, so that a failed write is known before the summary says the level is
    // solved.
    out.flush();
    if (!out) return fail(err, "ritmo solve: " + cannot_write("standard output", errno));
  }
  LevelScript script{centred.script, centred.beaten_frame,
                     options.out_file ? *options.out_file : std::string("the solution found"),
                     centred.probe, windows};
  // The caller goes on to report_on, which gives the windows itself, so the summary is skipped.
  if (options.report) return script;
  // The frame count adds up all three stages: search, centring and measuring.
  err << shown_text(level) << ": solved in " << seconds_since(start_time) << ", "
      << solved.frames_simulated + centred.frames_simulated + windows.frames_simulated
      << " frames simulated, " << centred.script.size() << " inputs, tightest window "
      << tightest_text(windows) << '\n';
  if (options.windows) err << windows_table(windows);
  // The script is written by now, but a lost summary still replaces it with a status, which
  // run_solve returns.
  const int status = reported(err);
  return status == 0 ? std::variant<LevelScript, int>(script) : status;
}

// How fair a stored solution is: it must beat the level, then each piece is moved alone.
int measure_script(const World& start, const std::string& level, const LevelScript& script,
                   unsigned threads, std::ostream& err) {
  const WindowReport windows = timing_windows(start, script.keys, script.beaten_frame, threads);
  err << shown_text(level) << ": " << shown_path(script.source) << " beats it in frame "
      << script.beaten_frame << " with " << windows.pieces.size() << " presses, tightest window "
      << tightest_text(windows) << '\n';
  // The table is printed whether or not options.windows is set: measuring a stored script is all
  // this path does.
  err << windows_table(windows);
  return reported(err);
}

// The level report on `out`: 1 when a target is missed.
int report_on(const World& start, const RoomLayout& level, const LevelScript& script,
              const SolveCommandOptions& options, unsigned threads, std::ostream& out,
              std::ostream& err) {
  // Read before the level is measured, so that a fault in the tempo ends the command early.
  const LevelTempo tempo = level_tempo(level, options.music_dir);
  if (!tempo.error.empty()) return fail(err, tempo.error);
  ReportOptions report_options;
  report_options.threads = threads;
  report_options.tempo = tempo.tempo;
  report_options.view = {static_cast<double>(level.width), static_cast<double>(level.height)};
  report_options.difficulty = level.difficulty.value_or("");
  // A script found brings its probe and windows along, so that work is not repeated; a stored one
  // is measured here from its keys.
  const std::optional<LevelReport> report =
      script.probe ? level_report(start, *script.probe, *script.windows, report_options)
                   : level_report(start, script.keys, script.beaten_frame, report_options);
  if (!report)
    return fail(err, shown_text(level.name) + ": the script does not replay; nothing reported");
  const std::vector<std::string> misses = missed_targets(*report);
  const ReportSubject subject{level.name, script.source};
  out << (options.json ? report_json(subject, *report, misses)
                       : report_text(subject, *report, misses));
  // Left out with --json, where `out` must hold a single JSON object and nothing after it.
  if (options.windows && !options.json) out << windows_table(report->windows);
  out.flush();
  if (!out) return fail(err, "ritmo solve: " + cannot_write("standard output", errno));
  // Reached only when the report has been written: a lost report gives 2 even if targets are
  // missed too.
  return misses.empty() ? 0 : 1;
}

}  // namespace

int run_solve(const SolveCommandOptions& options, std::ostream& out, std::ostream& err) {
  const std::optional<std::uint64_t> threads = parse_whole_number(options.threads);
  // 0 passes, as it asks for one thread per core. The upper limit also means the later cast to
  // unsigned loses nothing.
  if (!threads || *threads > 1024)
    return fail(err, "ritmo solve: --threads must be a whole number up to 1024, not " +
                         quoted_text(options.threads));
  const std::optional<std::uint64_t> budget = parse_whole_number(options.budget);
  // Checked even when a stored script is given and no search will spend the budget.
  if (!budget || *budget == 0)
    return fail(err, "ritmo solve: --budget must be a positive whole number, not " +
                         quoted_text(options.budget));

  // Refused rather than ignored, and before any room is read.
  if (options.json && !options.report)
    return fail(err, "ritmo solve: --json is a form of the report, and goes with --report");

  const Ruleset& rules = game_rules();
  // The cache is built on the folder, the shared rooms on the cache and the World on the shared
  // rooms. Declared in this order, they are destroyed in reverse, each before what it was built
  // on.
  const FolderRoomSource folder(options.rooms_dir);
  RoomCache rooms(folder, rules);
  const RoomLayout* level = nullptr;
  if (names_a_file(options.room)) {
    RoomRead read = read_room_file(options.room, rules);
    if (!read.room) return fail(err, read.error);
    // `level` is used to the end of the command, so the room is moved into the cache; `read` is
    // gone when this block ends.
    level = &rooms.add(std::move(*read.room));
  } else {
    std::string error;
    level = rooms.find(options.room, &error);
    if (!level)
      return fail(err,
                  "ritmo solve: cannot start room " + quoted_text(options.room) + ": " + error);
  }

  const SharedRooms shared_rooms(rooms);
  // Seed 0 is also the default of `ritmo sim`, so a script solved here meets the same seed there
  // unless another is asked for.
  World start(rules, &shared_rooms, 0);
  start.begin(*level);
  const auto workers = static_cast<unsigned>(*threads);
  // The int alternative means the failure has already been dealt with on `err`; it only has to be
  // returned.
  std::variant<LevelScript, int> script =
      options.script_file ? stored_script(start, *level, *options.script_file, err)
                          : found_script(start, *level, options, workers, *budget, out, err);
  if (const int* status = std::get_if<int>(&script)) return *status;
  const LevelScript& chosen = std::get<LevelScript>(script);
  // The report serves stored and found scripts alike, so it is tried first; measure_script is left
  // for a stored script without one.
  if (options.report) return report_on(start, *level, chosen, options, workers, out, err);
  if (options.script_file) return measure_script(start, level->name, chosen, workers, err);
  return 0;
}

}  // namespace ritmo
