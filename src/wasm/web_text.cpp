#include "wasm/web_text.h"

// Supplied by the page: the width of `size` bytes of UTF-8 text in DejaVu Sans of `pixels`.
extern "C" __attribute__((import_module("ritmo"), import_name("text_width"))) int
ritmo_host_text_width(const char* text, int size, int pixels, int bold);

namespace ritmo {
namespace {

std::vector<TextMark>& marks() {
  static std::vector<TextMark> written;
  return written;
}

}  // namespace

int WebText::width(std::string_view text, int size, bool bold) const {
  return ritmo_host_text_width(text.data(), static_cast<int>(text.size()), size, bold ? 1 : 0);
}

float WebText::write(Canvas&, std::string_view text, const TextStyle& style, float x,
                     float y) const {
  if (text.empty()) return 0;
  marks().push_back({std::string(text), style, x, y});
  return static_cast<float>(width(text, style.size, style.bold));
}

std::vector<TextMark> take_text_marks() {
  std::vector<TextMark> taken;
  taken.swap(marks());
  return taken;
}

}  // namespace ritmo
