#include "app/asset_folder.h"
#include "app/cli.h"

// The build tells the executable where its assets are once installed, relative to itself, and
// where they are in the source tree it was built from.
int main(int argc, char** argv) {
  return ritmo::run_cli(argc, argv, ritmo::asset_folder(RITMO_INSTALLED_ASSETS, RITMO_ASSETS_DIR));
}
