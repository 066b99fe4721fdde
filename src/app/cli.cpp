#include "app/cli.h"

#include <CLI/CLI.hpp>

namespace ritmo {

int run_cli(int argc, char** argv) {
  CLI::App app{"Ritmo, a one-button rhythm runner"};
  app.require_subcommand(0, 1);
  CLI11_PARSE(app, argc, argv);
  return 0;
}

}  // namespace ritmo
