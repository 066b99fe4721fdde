/*
 * Finds the two font files, lets the callback draw and save, and turns its outcome into lines on
 * `err` and an exit status. Font faults come first and are told even when the picture fails.
 */
#include "app/picture_output.h"

#include <ostream>

#include "desktop/fonts.h"

namespace ritmo {

int write_picture(std::string_view command, const std::string& assets_dir, std::ostream& err,
                  const PictureWriting& write) {
  const FontFiles fonts{default_font_file(kRegularFontPath, assets_dir),
                        default_font_file(kBoldFontPath, assets_dir)};
  std::vector<std::string> font_faults;
  std::string fault;
  const bool written = write(fonts, &font_faults, &fault);
  for (const std::string& font_fault : font_faults)
    err << command << ": " << font_fault << "; writing with another font\n";
  if (written) return 0;
  err << std::string(command) + ": " + fault << '\n';
  return 2;
}

}  // namespace ritmo
