// The desktop game: a window, the game stepping 30 times a second, drawn at the display's rate
// with motion interpolated between the last two steps, music and the player's keys and mouse.
#pragma once

#include <string>

namespace ritmo {

struct DesktopOptions {
  std::string assets_dir;  // holds music/ (and rooms/, the default rooms_dir)
  std::string rooms_dir;
  std::string start_room = "MENU_01";
};

// 0 when the game quits or the window is closed; 2, with one line on standard error, without a
// display, when the first room cannot be read or a room that the game goes to cannot be played.
int run_desktop(const DesktopOptions& options);

}  // namespace ritmo
