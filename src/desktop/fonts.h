// The game's two typefaces (DejaVu Sans and its bold), opened once at every size asked for, and
// text written onto a canvas. A face whose file cannot be opened is stood in for by the other
// one, and with neither the built-in bitmap font writes the text: the game stays playable.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "desktop/sdl_handles.h"
#include "look/text_writer.h"

namespace ritmo {

inline constexpr const char* kRegularFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr const char* kBoldFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// The file of a face when none is given: the system's, or else the copy of it that an installed
// game keeps in its assets' fonts/ folder; the system's when neither is there, so that the fault
// names the usual place.
std::string default_font_file(const std::string& system_path, const std::string& assets_dir);

class Fonts : public TextWriter {
 public:
  // Tries both faces and returns one message for each file that does not open, naming it and
  // the fault. TTF_Init must have succeeded.
  std::vector<std::string> open(const std::string& regular_path, const std::string& bold_path);
  // White text on transparent pixels; above 0, `wrap_width` breaks it into lines no wider than
  // that. Null for empty text.
  SurfaceHandle render(std::string_view text, int size, bool bold, int wrap_width = 0) const;
  int width(std::string_view text, int size, bool bold) const override;
  float write(Canvas& canvas, std::string_view text, const TextStyle& style, float x,
              float y) const override;

 private:
  TTF_Font* get(int size, bool bold) const;

  std::string regular_, bold_;  // empty when that face has no usable file
  mutable std::map<std::pair<int, bool>, FontHandle> open_;
};

}  // namespace ritmo
