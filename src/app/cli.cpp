/*
 * Turns the program's arguments into one options struct per subcommand and hands the chosen one to
 * the function that runs it, whose result is the exit status. The options are declared first,
 * bound to locals of run_command, then parsed once; texts whose absence matters are copied into
 * the structs only after that. The options of play are registered twice, on the app and on its
 * subcommand, and both write into the same DesktopOptions. Usage faults end with status 2, and
 * run_cli gives exhausted memory that status too.
 */
#include "app/cli.h"

#include <CLI/CLI.hpp>
#include <cerrno>
#include <iostream>
#include <new>
#include <vector>

#include "app/icon_command.h"
#include "app/play_start.h"
#include "app/preview_command.h"
#include "app/room_check.h"
#include "app/screenshot_command.h"
#include "app/sim_command.h"
#include "app/solve_command.h"
#include "desktop/desktop.h"
#include "files/output_file.h"
#include "text/quoted_text.h"

namespace ritmo {
namespace {

// Every usage fault is one line on standard error and exit status 2. The parser's message holds
// the arguments it stopped at as they were given.
int usage_fault(std::string message) {
  // A parser message can hold line breaks; turned into spaces, they leave the whole fault on a
  // single line. The message is taken by value so that it can be changed here.
  for (char& c : message)
    if (c == '\n') c = ' ';
  std::cerr << "ritmo: " << shown_text(message, kShownPathLength) << '\n';
  return 2;
}

// The help names the folder the game found, so that an installed game tells where it looks.
std::string with_default(const std::string& help, const std::string& folder) {
  // The folder is copied into the text now, so a caller has to set the default before it declares
  // the option.
  return help + " (default " + shown_path(folder) + ")";
}

// An option of text whose absence is told apart from an empty value.
class OptionalText {
 public:
  // The object must stay alive until the parse is over, because the parser keeps a reference to
  // text_ and fills it then.
  OptionalText(CLI::App* command, const std::string& name, const std::string& help)
      : option_(command->add_option(name, text_, help)) {}
  // The parser writes into text_ where it stands.
  OptionalText(const OptionalText&) = delete;
  OptionalText& operator=(const OptionalText&) = delete;

  // Means something only after the parse: until then the count is zero and the option looks
  // absent. It asks the option, not text_, since an empty text_ could be either case.
  std::optional<std::string> given() const {
    if (option_->count() == 0) return std::nullopt;
    return text_;
  }

 private:
  // Declared ahead of option_, whose initializer passes it to the parser: members are built in the
  // order of declaration, so text_ exists by then.
  std::string text_;
  CLI::Option* option_;
};

// Where a command without a window starts: a room file or a room of the game, and the folder of
// the rooms that handlers name, from the game's own by default.
class StartOptions {
 public:
  // `start` must outlive the parse as well: --rooms is written straight into it, while the room
  // file and the room name wait in room_ and name_ until take().
  StartOptions(CLI::App* command, RoomStart* start, const std::string& assets_dir,
               const std::string& room_help, const std::string& start_help)
      : start_(start), room_(command, "--room", room_help), name_(command, "--start", start_help) {
    // Has to come before the option below, whose help quotes this value; a --rooms on the command
    // line then overwrites it during the parse.
    start->rooms_dir = assets_dir + "/rooms";
    command->add_option("--rooms", start->rooms_dir,
                        with_default("Folder of the rooms that handlers name", start->rooms_dir));
  }

  // After the parse: the room file or room name, as given.
  void take() const {
    // Both may be set here, or neither. That is not judged at this point: first_room refuses
    // either case with a message of its own.
    start_->room_file = room_.given();
    start_->start_room = name_.given();
  }

 private:
  RoomStart* start_;
  OptionalText room_, name_;
};

// The game's own options, taken after `play` and, since playing is the default, without it.
std::vector<CLI::Option*> add_play_options(CLI::App* app, DesktopOptions* desktop,
                                           std::string* at) {
  // The parser owns the options, so the pointers are good for as long as `app` is. They let
  // run_command ask later which of them were given. `desktop` must already hold its rooms folder,
  // which the help of --rooms shows.
  return {
      app->add_option("--start", desktop->start_room, "Room to open the game on (default MENU_01)"),
      app->add_option("--room", desktop->room_file, "Room file (.tmj) to open the game on"),
      app->add_option("--at", *at,
                      "Begin the level there, in practice: seconds (12.5) or a bar (bar:9)"),
      app->add_option("--rooms", desktop->rooms_dir,
                      with_default("Folder of the game's rooms", desktop->rooms_dir)),
      app->add_option("--font", desktop->regular_font, "Font file (TrueType) of the regular text"),
      app->add_option("--bold-font", desktop->bold_font, "Font file (TrueType) of the bold text"),
      app->add_option("--progress", desktop->progress_file,
                      "File to keep attempts and best runs in across games (default: none)"),
      app->add_option("--input", desktop->input_file,
                      "Input script to play from the first step on, as sim --input reads it"),
      app->add_flag("--verbose", desktop->verbose,
                    "Tell on standard output what happens to the player and to the music"),
  };
}

int run_command(int argc, char** argv, const std::string& assets_dir) {
  CLI::App app{"Ritmo, a one-button rhythm runner"};
  // No subcommand at all is accepted, which leaves the default, play.
  app.require_subcommand(0, 1);

  CLI::App* play = app.add_subcommand("play", "Play the game (the default)");
  DesktopOptions desktop;
  desktop.assets_dir = assets_dir;
  desktop.rooms_dir = assets_dir + "/rooms";
  std::string at;
  // Just the options registered on the app itself are kept, for the test after the parse. Those of
  // the play subcommand need none, since they can only follow the word play.
  const std::vector<CLI::Option*> play_options = add_play_options(&app, &desktop, &at);
  add_play_options(play, &desktop, &at);

  CLI::App* sim = app.add_subcommand("sim", "Run a room without a window, one JSON line a frame");
  SimOptions options;
  const StartOptions sim_start(sim, &options.start, assets_dir, "Room file (.tmj) to start",
                               "Room of the game to start");
  sim->add_option("--frames", options.frames, "Frames to run (default 300)");
  const OptionalText sim_input(sim, "--input", "Input script");
  sim->add_option("--seed", options.seed, "Seed of the random generator (default 0)");
  const OptionalText trace(sim, "--trace", "Kinds to list: all, or KIND[,KIND...]");

  CLI::App* check = app.add_subcommand("check", "Check room files");
  RoomCheckOptions checking;
  checking.music_dir = assets_dir + "/music";
  check->add_option("files", checking.files, "Room files (.tmj)");
  check->add_flag("--warnings", checking.warnings,
                  "Also warn of what is likely a mistake in a level room");
  check->add_option("--music", checking.music_dir, "Folder of the level tracks' scores");

  CLI::App* solve = app.add_subcommand("solve", "Search for an input script that beats a level");
  SolveCommandOptions solving;
  solving.rooms_dir = assets_dir + "/rooms";
  solving.music_dir = assets_dir + "/music";
  solve->add_option("room", solving.room, "Level: a room of the game, or a room file (.tmj)")
      ->required();
  solve->add_option("--rooms", solving.rooms_dir,
                    with_default("Folder of the game's rooms", solving.rooms_dir));
  // An OptionalText, because no --out means standard output, which an empty file name must not be
  // taken for.
  const OptionalText solve_out(solve, "--out", "Script file (default: stdout)");
  solve->add_option("--threads", solving.threads, "Threads to search with, 0 for every core");
  solve->add_option("--budget", solving.budget, "Frames to simulate before giving up");
  solve->add_flag("--windows", solving.windows, "Print every piece's timing window");
  const OptionalText solve_script(solve, "--script", "Measure this input file instead");
  solve->add_flag("--report", solving.report, "Report on the level and check its targets");
  solve->add_flag("--json", solving.json, "The report as one JSON object");
  solve->add_option("--music", solving.music_dir, "Folder of the level tracks' scores");

  CLI::App* screenshot =
      app.add_subcommand("screenshot", "Draw the frame the game shows after some frames, as PNG");
  ScreenshotOptions shot;
  shot.assets_dir = assets_dir;
  const StartOptions shot_start(screenshot, &shot.start, assets_dir, "Room file (.tmj) to start",
                                "Room of the game to start");
  screenshot->add_option("--frames", shot.frames, "Frames to run before the picture (default 1)");
  const OptionalText shot_input(screenshot, "--input", "Input script");
  screenshot->add_option("--seed", shot.seed, "Seed of the random generator (default 0)");
  // Required only when this subcommand is the one in use; the parser does not ask for it from the
  // others.
  screenshot->add_option("--out", shot.out_file, "Picture file to write (PNG)")->required();
  screenshot->add_option("--size", shot.size, "WIDTHxHEIGHT of the picture (default 1280x720)");
  screenshot->add_flag("--pulse", shot.pulse, "Draw the beat's pulse over a level");

  CLI::App* icon = app.add_subcommand("icon", "Draw the game's icon, as PNG");
  IconOptions icon_options;
  icon->add_option("--out", icon_options.out_file, "Picture file to write (PNG)")->required();
  icon->add_option("--size", icon_options.size, "Pixels across and down (default 256)");

  CLI::App* preview =
      app.add_subcommand("preview", "Draw a whole level in rows, with a run over it, as PNG");
  PreviewOptions view;
  view.assets_dir = assets_dir;
  const StartOptions view_start(preview, &view.start, assets_dir, "Room file (.tmj) of the level",
                                "Level of the game to draw");
  const OptionalText view_input(preview, "--input",
                                "Input script of the run to draw (default: the stored solution)");
  preview->add_option("--out", view.out_file, "Picture file to write (PNG)")->required();

  try {
    // Fills every local bound above, so nothing before this line may read an option and expect the
    // user's value.
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // A request for help also arrives as an exception, one whose exit code is Success, and must
    // not be reported as a fault.
    if (e.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success)) {
      const int status = app.exit(e);  // the help or the version, on standard output
      // Flushed now so that a failed write shows in the stream's state while the status can still
      // change: help sent to a full disk ends with 2, not 0.
      std::cout.flush();
      return std::cout ? status : usage_fault(cannot_write("standard output", errno));
    }
    return usage_fault(e.what());
  }
  // An option of play given ahead of another command is parsed without complaint and would then
  // have no effect. So `ritmo --start A sim` is refused with "--start is an option of play, not of
  // sim", while `ritmo sim --start A` sets the option that sim declares itself.
  for (const CLI::App* other : {sim, check, solve, screenshot, icon, preview}) {
    for (const CLI::Option* option : play_options) {
      if (app.got_subcommand(other) && option->count() > 0) {
        return usage_fault(option->get_name() + " is an option of play, not of " +
                           other->get_name());
      }
    }
  }

  // The optional texts are copied here, after the parse and before the command reads its struct;
  // left out, they would look as if they had not been given.
  if (app.got_subcommand(sim)) {
    sim_start.take();
    options.input_file = sim_input.given();
    options.trace = trace.given();
    return run_sim(options, std::cout, std::cerr);
  }
  // Needs no copying: each option of check is bound directly to a field of `checking`.
  if (app.got_subcommand(check)) return run_room_check(checking, std::cout, std::cerr);
  if (app.got_subcommand(solve)) {
    solving.out_file = solve_out.given();
    solving.script_file = solve_script.given();
    return run_solve(solving, std::cout, std::cerr);
  }
  if (app.got_subcommand(screenshot)) {
    shot_start.take();
    shot.input_file = shot_input.given();
    return run_screenshot(shot, std::cerr);
  }
  if (app.got_subcommand(preview)) {
    view_start.take();
    view.input_file = view_input.given();
    return run_preview(view, std::cerr);
  }
  if (app.got_subcommand(icon)) return run_icon(icon_options, std::cerr);
  // Reached only for play, named or not, since every other subcommand has returned by now. An
  // empty --at counts as none. plan_start fills in the start point of `desktop`, so it has to run
  // before run_desktop.
  if (!at.empty()) {
    const std::string fault = plan_start(at, &desktop);
    if (!fault.empty()) {
      // Printed as it is, because plan_start returns a complete message; usage_fault would put
      // another "ritmo: " in front.
      std::cerr << fault << '\n';
      return 2;
    }
  }
  return run_desktop(desktop);
}

}  // namespace

// The outermost layer of the command line: what run_command returns passes through unchanged.
int run_cli(int argc, char** argv, const std::string& assets_dir) {
  // Rooms and scores are capped in size, but what they hold can still ask for more memory than
  // the machine gives; the command then ends with one line, as for any other fault.
  try {
    return run_command(argc, argv, assets_dir);
  } catch (const std::bad_alloc&) {
    // A plain literal, so that the report does not have to build a string when memory has just run
    // out.
    std::cerr << "ritmo: out of memory\n";
    return 2;
  }
}

}  // namespace ritmo
