// `ritmo screenshot`: the frame the desktop game would show after some frames of a room, as a
// PNG picture made without a display.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>

#include "app/room_start.h"

namespace ritmo {

// The command line as given; run_screenshot checks it. Numbers stay text so that a bad one is
// reported in the command's own words.
struct ScreenshotOptions {
  RoomStart start;
  std::string assets_dir;  // where an installed game keeps its fonts
  std::string frames = "1";
  std::optional<std::string> input_file;
  std::string seed = "0";
  std::string size = "1280x720";  // WIDTHxHEIGHT in pixels
  bool pulse = false;             // the beat's pulse over a level, as the desktop draws it
  std::string out_file;
};

// Exit status 0 once the picture is written; 2 with one line on `err` for bad options, a bad
// room or input file, a room that cannot be played on the way, or a picture that cannot be
// written. A run that leaves the game before the frame pictures the last frame it reached.
int run_screenshot(const ScreenshotOptions& options, std::ostream& err);

}  // namespace ritmo
