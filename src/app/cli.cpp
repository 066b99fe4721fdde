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
  for (char& c : message)
    if (c == '\n') c = ' ';
  std::cerr << "ritmo: " << shown_text(message, kShownPathLength) << '\n';
  return 2;
}

std::optional<std::string> if_given(const CLI::Option* option, const std::string& value) {
  if (option->count() == 0) return std::nullopt;
  return value;
}

// The help names the folder the game found, so that an installed game tells where it looks.
std::string with_default(const std::string& help, const std::string& folder) {
  return help + " (default " + shown_path(folder) + ")";
}

// The game's own options, taken after `play` and, since playing is the default, without it.
std::vector<CLI::Option*> add_play_options(CLI::App* app, DesktopOptions* desktop,
                                           std::string* at) {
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
  app.require_subcommand(0, 1);

  CLI::App* play = app.add_subcommand("play", "Play the game (the default)");
  DesktopOptions desktop;
  desktop.assets_dir = assets_dir;
  desktop.rooms_dir = assets_dir + "/rooms";
  std::string at;
  const std::vector<CLI::Option*> play_options = add_play_options(&app, &desktop, &at);
  add_play_options(play, &desktop, &at);

  CLI::App* sim = app.add_subcommand("sim", "Run a room without a window, one JSON line a frame");
  SimOptions options;
  options.rooms_dir = assets_dir + "/rooms";
  std::string room_file, start_room, input_file, trace;
  CLI::Option* room_option = sim->add_option("--room", room_file, "Room file (.tmj) to start");
  CLI::Option* start_option = sim->add_option("--start", start_room, "Room of the game to start");
  sim->add_option("--rooms", options.rooms_dir,
                  with_default("Folder of the rooms that handlers name", options.rooms_dir));
  sim->add_option("--frames", options.frames, "Frames to run (default 300)");
  CLI::Option* input_option = sim->add_option("--input", input_file, "Input script");
  sim->add_option("--seed", options.seed, "Seed of the random generator (default 0)");
  CLI::Option* trace_option =
      sim->add_option("--trace", trace, "Kinds to list: all, or KIND[,KIND...]");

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
  std::string out_file, script_file;
  solve->add_option("room", solving.room, "Level: a room of the game, or a room file (.tmj)")
      ->required();
  solve->add_option("--rooms", solving.rooms_dir,
                    with_default("Folder of the game's rooms", solving.rooms_dir));
  CLI::Option* out_option = solve->add_option("--out", out_file, "Script file (default: stdout)");
  solve->add_option("--threads", solving.threads, "Threads to search with, 0 for every core");
  solve->add_option("--budget", solving.budget, "Frames to simulate before giving up");
  solve->add_flag("--windows", solving.windows, "Print every piece's timing window");
  CLI::Option* script_option =
      solve->add_option("--script", script_file, "Measure this input file instead");
  solve->add_flag("--report", solving.report, "Report on the level and check its targets");
  solve->add_flag("--json", solving.json, "The report as one JSON object");
  solve->add_option("--music", solving.music_dir, "Folder of the level tracks' scores");

  CLI::App* screenshot =
      app.add_subcommand("screenshot", "Draw the frame the game shows after some frames, as PNG");
  ScreenshotOptions shot;
  shot.assets_dir = assets_dir;
  shot.rooms_dir = assets_dir + "/rooms";
  std::string shot_room, shot_start, shot_input;
  CLI::Option* shot_room_option =
      screenshot->add_option("--room", shot_room, "Room file (.tmj) to start");
  CLI::Option* shot_start_option =
      screenshot->add_option("--start", shot_start, "Room of the game to start");
  screenshot->add_option("--rooms", shot.rooms_dir,
                         with_default("Folder of the rooms that handlers name", shot.rooms_dir));
  screenshot->add_option("--frames", shot.frames, "Frames to run before the picture (default 1)");
  CLI::Option* shot_input_option = screenshot->add_option("--input", shot_input, "Input script");
  screenshot->add_option("--seed", shot.seed, "Seed of the random generator (default 0)");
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
  view.rooms_dir = assets_dir + "/rooms";
  std::string view_room, view_start, view_input;
  CLI::Option* view_room_option =
      preview->add_option("--room", view_room, "Room file (.tmj) of the level");
  CLI::Option* view_start_option =
      preview->add_option("--start", view_start, "Level of the game to draw");
  preview->add_option("--rooms", view.rooms_dir,
                      with_default("Folder of the rooms that handlers name", view.rooms_dir));
  CLI::Option* view_input_option = preview->add_option(
      "--input", view_input, "Input script of the run to draw (default: the stored solution)");
  preview->add_option("--out", view.out_file, "Picture file to write (PNG)")->required();

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    if (e.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success)) {
      const int status = app.exit(e);  // the help or the version, on standard output
      std::cout.flush();
      return std::cout ? status : usage_fault(cannot_write("standard output", errno));
    }
    return usage_fault(e.what());
  }
  for (const CLI::App* other : {sim, check, solve, screenshot, icon, preview}) {
    for (const CLI::Option* option : play_options) {
      if (app.got_subcommand(other) && option->count() > 0) {
        return usage_fault(option->get_name() + " is an option of play, not of " +
                           other->get_name());
      }
    }
  }

  if (app.got_subcommand(sim)) {
    options.room_file = if_given(room_option, room_file);
    options.start_room = if_given(start_option, start_room);
    options.input_file = if_given(input_option, input_file);
    options.trace = if_given(trace_option, trace);
    return run_sim(options, std::cout, std::cerr);
  }
  if (app.got_subcommand(check)) return run_room_check(checking, std::cout, std::cerr);
  if (app.got_subcommand(solve)) {
    solving.out_file = if_given(out_option, out_file);
    solving.script_file = if_given(script_option, script_file);
    return run_solve(solving, std::cout, std::cerr);
  }
  if (app.got_subcommand(screenshot)) {
    shot.room_file = if_given(shot_room_option, shot_room);
    shot.start_room = if_given(shot_start_option, shot_start);
    shot.input_file = if_given(shot_input_option, shot_input);
    return run_screenshot(shot, std::cerr);
  }
  if (app.got_subcommand(preview)) {
    view.room_file = if_given(view_room_option, view_room);
    view.start_room = if_given(view_start_option, view_start);
    view.input_file = if_given(view_input_option, view_input);
    return run_preview(view, std::cerr);
  }
  if (app.got_subcommand(icon)) return run_icon(icon_options, std::cerr);
  if (!at.empty()) {
    const std::string fault = plan_start(at, &desktop);
    if (!fault.empty()) {
      std::cerr << fault << '\n';
      return 2;
    }
  }
  return run_desktop(desktop);
}

}  // namespace

int run_cli(int argc, char** argv, const std::string& assets_dir) {
  // Rooms and scores are capped in size, but what they hold can still ask for more memory than
  // the machine gives; the command then ends with one line, as for any other fault.
  try {
    return run_command(argc, argv, assets_dir);
  } catch (const std::bad_alloc&) {
    std::cerr << "ritmo: out of memory\n";
    return 2;
  }
}

}  // namespace ritmo
