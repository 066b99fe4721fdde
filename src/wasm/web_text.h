// Text that the art asked for while a picture was painted, kept for the page to write over it.
#pragma once

#include <string>
#include <vector>

#include "look/text_writer.h"

namespace ritmo {

struct TextMark {
  std::string text;
  TextStyle style;
  float x = 0, y = 0;  // in the picture's pixels
};

// Measures text through the page and notes each line for it, instead of writing it.
class WebText : public TextWriter {
 public:
  int width(std::string_view text, int size, bool bold) const override;
  float write(Canvas& canvas, std::string_view text, const TextStyle& style, float x,
              float y) const override;
};

// Every line written since the last call, in the order written.
std::vector<TextMark> take_text_marks();

}  // namespace ritmo
