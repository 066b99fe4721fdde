// The desktop game: a window, the game stepping 30 times a second, drawn at the display's rate
// with motion interpolated between the last two steps, music and the player's keys and mouse.
#pragma once

#include <optional>
#include <string>

#include "session/start_point.h"

namespace ritmo {

struct DesktopOptions {
  std::string assets_dir;  // holds music/ (and rooms/, the default rooms_dir)
  std::string rooms_dir;
  std::string start_room = "MENU_01";
  // A room file (`--room`) to begin in instead of start_room; empty: none.
  std::string room_file;
  // Font files of the two faces; empty for DejaVu Sans from the system, or from assets_dir/fonts.
  std::string regular_font, bold_font;
  // Where attempts and best runs are kept across games (`--progress`); empty: no file at all.
  std::string progress_file;
  // An input script (`--input`, as the simulator reads it) played from the first step on.
  std::string input_file;
  // Where in the first room to begin (`--at`), checked to be reachable: brought there by its
  // script, then in practice.
  std::optional<StartPoint> start;
  bool verbose = false;  // `--verbose`: what happens to the player, a line each on stdout
};

// 0 when the game quits or the window is closed; 2, with one line on standard error, without a
// display, when the first room or the input script cannot be read, or when the window is closed
// while a room that the game went to cannot be played (Backspace there leads back to the menu). A
// font that cannot be opened is one line on standard error, and the game goes on with another; so
// is music that cannot be had for want of memory, and the game goes on in silence.
// RITMO_REPORT_FIRST_FRAME=1 in the environment prints the milliseconds to the first frame shown;
// RITMO_REPORT_SYNTHESIS=1 the milliseconds until the last track is synthesised (behind the menu);
// RITMO_REPORT_HELD=1 the game's buttons still held at exit; RITMO_VIRTUAL_PAD=FILE, for the
// tests, attaches a controller that presses its buttons as FILE says (desktop/virtual_pad.h).
int run_desktop(const DesktopOptions& options);

}  // namespace ritmo
