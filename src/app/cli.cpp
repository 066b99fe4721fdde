#include "app/cli.h"

#include <CLI/CLI.hpp>
#include <iostream>
#include <vector>

#include "app/room_check.h"
#include "app/sim.h"

namespace ritmo {
namespace {

// Every usage fault is one line on standard error and exit status 2.
int usage_fault(std::string message) {
  for (char& c : message)
    if (c == '\n') c = ' ';
  std::cerr << "ritmo: " << message << '\n';
  return 2;
}

std::optional<std::string> if_given(const CLI::Option* option, const std::string& value) {
  if (option->count() == 0) return std::nullopt;
  return value;
}

}  // namespace

int run_cli(int argc, char** argv, const std::string& assets_dir) {
  CLI::App app{"Ritmo, a one-button rhythm runner"};
  app.require_subcommand(0, 1);

  app.add_subcommand("play", "Play the game (the default)");

  CLI::App* sim = app.add_subcommand("sim", "Run a room without a window, one JSON line a frame");
  SimOptions options;
  options.rooms_dir = assets_dir + "/rooms";
  std::string room_file, start_room, input_file, trace;
  CLI::Option* room_option = sim->add_option("--room", room_file, "Room file (.tmj) to start");
  CLI::Option* start_option = sim->add_option("--start", start_room, "Room of the game to start");
  sim->add_option("--rooms", options.rooms_dir, "Folder of the rooms that handlers name");
  sim->add_option("--frames", options.frames, "Frames to run (default 300)");
  CLI::Option* input_option = sim->add_option("--input", input_file, "Input script");
  sim->add_option("--seed", options.seed, "Seed of the random generator (default 0)");
  CLI::Option* trace_option =
      sim->add_option("--trace", trace, "Kinds to list: all, or KIND[,KIND...]");

  CLI::App* check = app.add_subcommand("check", "Check room files");
  std::vector<std::string> files;
  check->add_option("files", files, "Room files (.tmj)");

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    if (e.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success)) return app.exit(e);
    return usage_fault(e.what());
  }

  if (app.got_subcommand(sim)) {
    options.room_file = if_given(room_option, room_file);
    options.start_room = if_given(start_option, start_room);
    options.input_file = if_given(input_option, input_file);
    options.trace = if_given(trace_option, trace);
    return run_sim(options, std::cout, std::cerr);
  }
  if (app.got_subcommand(check)) return run_room_check(files, std::cout, std::cerr);
  std::cerr << "ritmo: the desktop game is not built yet; try: ritmo sim --room "
               "assets/rooms/SAMPLE.tmj\n";
  return 2;
}

}  // namespace ritmo
