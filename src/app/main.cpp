#include "app/cli.h"

// The build tells the executable where the game's assets are.
int main(int argc, char** argv) {
  return ritmo::run_cli(argc, argv, RITMO_ASSETS_DIR);
}
