// How the commands that draw a picture end: the PNG written with the game's faces, and each face
// that does not open told in the command's own words.
#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "desktop/offscreen_pictures.h"

namespace ritmo {

// Writes a picture with `fonts`: false, with *error set, when it cannot; each font file that does
// not open is a line in *font_faults, and another face writes its text.
using PictureWriting = std::function<bool(
    const FontFiles& fonts, std::vector<std::string>* font_faults, std::string* error)>;

// `write` with the system's faces, or else the copies that an installed game keeps in
// `assets_dir`. Exit status 0 once the picture is written, or 2 with its fault as a line of
// `command` on `err`; either way after a line on `err` for each face that did not open.
int write_picture(std::string_view command, const std::string& assets_dir, std::ostream& err,
                  const PictureWriting& write);

}  // namespace ritmo
