#include "app/icon_command.h"

#include <ostream>

#include "app/whole_number.h"
#include "desktop/offscreen_pictures.h"
#include "look/icon.h"
#include "text/quoted_text.h"

namespace ritmo {

int run_icon(const IconOptions& options, std::ostream& err) {
  // Below the smallest the cube's face is a smudge; the largest is twice what desktops ask for.
  constexpr std::uint64_t kSmallestIcon = 16, kLargestIcon = 1024;
  const std::optional<std::uint64_t> size = parse_whole_number(options.size);
  if (!size || *size < kSmallestIcon || *size > kLargestIcon) {
    err << "ritmo icon: --size must be a whole number of pixels from " << kSmallestIcon << " to "
        << kLargestIcon << ", not " << quoted_text(options.size) << '\n';
    return 2;
  }
  std::string error;
  if (write_canvas_png(draw_icon(static_cast<int>(*size)), options.out_file, &error)) return 0;
  err << "ritmo icon: " << error << '\n';
  return 2;
}

}  // namespace ritmo
