// The game's two typefaces (DejaVu Sans and its bold), opened once at every size asked for, and
// text written onto a canvas.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "front/canvas.h"
#include "front/sdl_handles.h"

namespace ritmo {

inline constexpr const char* kRegularFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr const char* kBoldFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

class Fonts {
 public:
  // Checks that both faces open; false with *error naming the file and the fault otherwise.
  // TTF_Init must have succeeded.
  bool open(std::string regular_path, std::string bold_path, std::string* error);
  TTF_Font* get(int size, bool bold) const;

 private:
  std::string regular_, bold_;
  mutable std::map<std::pair<int, bool>, FontHandle> open_;
};

enum class Align { Left, Centre, Right };

struct TextStyle {
  int size = 20;
  bool bold = true;
  Rgba colour;
  Align align = Align::Centre;
};

// The width of one line of text, in pixels.
int text_width(const Fonts& fonts, std::string_view text, int size, bool bold);

// Writes one line of UTF-8 text with its vertical middle at `y`; `x` is its left edge, middle or
// right edge by the alignment. Returns the width written.
float write_text(Canvas& canvas, const Fonts& fonts, std::string_view text, const TextStyle& style,
                 float x, float y);

}  // namespace ritmo
