// What the game's art needs of a typeface: the width of a line of text, and the line written
// onto a canvas. The desktop writes with its fonts; the browser notes the text and lets the page
// write it with its own.
#pragma once

#include <string_view>

#include "look/canvas.h"

namespace ritmo {

enum class Align { Left, Centre, Right };

struct TextStyle {
  int size = 20;
  bool bold = true;
  Rgba colour;
  Align align = Align::Centre;
};

class TextWriter {
 public:
  virtual ~TextWriter() = default;
  // The width of one line of text, in pixels.
  virtual int width(std::string_view text, int size, bool bold) const = 0;
  // Writes one line of UTF-8 text with its vertical middle at `y`; `x` is its left edge, middle
  // or right edge by the alignment. Returns the width written.
  virtual float write(Canvas& canvas, std::string_view text, const TextStyle& style, float x,
                      float y) const = 0;
};

inline float write_text(Canvas& canvas, const TextWriter& writer, std::string_view text,
                        const TextStyle& style, float x, float y) {
  return writer.write(canvas, text, style, x, y);
}

}  // namespace ritmo
