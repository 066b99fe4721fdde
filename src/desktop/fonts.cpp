/*
 * Turns text into pixels with one of two font files, or with the bitmap font when neither will do.
 * open tries the files and settles which path serves each face; get then opens a face at a size on
 * first use and keeps it. render and width go through get, and write blends what render produced
 * onto a canvas. Before open both paths are empty, so the bitmap font writes everything.
 */
#include "desktop/fonts.h"

#include <filesystem>

#include "desktop/bitmap_font.h"
#include "text/quoted_text.h"

namespace ritmo {

std::string default_font_file(const std::string& system_path, const std::string& assets_dir) {
  namespace fs = std::filesystem;
  // With an error code, exists reports a folder it cannot look into as false instead of throwing.
  std::error_code ignored;
  if (fs::exists(system_path, ignored)) return system_path;
  const fs::path kept = fs::path(assets_dir) / "fonts" / fs::path(system_path).filename();
  return fs::exists(kept, ignored) ? kept.string() : system_path;
}

std::vector<std::string> Fonts::open(const std::string& regular_path,
                                     const std::string& bold_path) {
  std::vector<std::string> faults;
  auto usable = [&](const std::string& path) {
    // A trial at an arbitrary size: the handle closes the font again at once, and get reopens the
    // path at the sizes really needed.
    if (FontHandle font{TTF_OpenFont(path.c_str(), 20)}) return true;
    // The library's reason names the file again, as it was given.
    const std::string fault = shown_path(path) + ": cannot open the font (" +
                              shown_text(TTF_GetError(), kShownPathLength) + ")";
    // One file named for both faces is one fault.
    if (faults.empty() || faults.back() != fault) faults.push_back(fault);
    return false;
  };
  const bool regular = usable(regular_path);
  const bool bold = usable(bold_path);
  // With just the bold file usable both faces use it; with neither, both stay empty. bold_ reads
  // regular_, so this line must come first.
  regular_ = regular ? regular_path : bold ? bold_path : "";
  bold_ = bold ? bold_path : regular_;
  // The cache is keyed by size and face, not by path, so fonts from earlier paths must go.
  open_.clear();
  return faults;
}

TTF_Font* Fonts::get(int size, bool bold) const {
  const std::string& path = bold ? bold_ : regular_;
  if (path.empty()) return nullptr;
  // A failed open leaves the slot null and is tried again next time. Nothing here locks the map,
  // so callers on several threads must take turns.
  auto& slot = open_[{size, bold}];
  if (!slot) slot.reset(TTF_OpenFont(path.c_str(), size));
  return slot.get();
}

SurfaceHandle Fonts::render(std::string_view text, int size, bool bold, int wrap_width) const {
  if (text.empty()) return nullptr;
  TTF_Font* font = get(size, bold);
  if (!font) return render_bitmap_text(text, size, wrap_width);
  // SDL_ttf needs a terminated string, which a string_view does not promise.
  const std::string line(text);
  const SDL_Color white{255, 255, 255, 255};
  SurfaceHandle surface(wrap_width > 0
                            ? TTF_RenderUTF8_Blended_Wrapped(font, line.c_str(), white,
                                                             static_cast<Uint32>(wrap_width))
                            : TTF_RenderUTF8_Blended(font, line.c_str(), white));
  // A face that opens but cannot draw this text still leaves it readable.
  return surface ? std::move(surface) : render_bitmap_text(text, size, wrap_width);
}

int Fonts::width(std::string_view text, int size, bool bold) const {
  TTF_Font* font = get(size, bold);
  if (!font) return bitmap_text_width(text, size);
  int w = 0, h = 0;
  if (TTF_SizeUTF8(font, std::string(text).c_str(), &w, &h) != 0)
    return bitmap_text_width(text, size);
  return w;
}

// x is the left edge, centre or right edge according to the alignment, and y is the vertical
// middle. Returns the width in pixels, or 0 when nothing could be rendered.
float Fonts::write(Canvas& canvas, std::string_view text, const TextStyle& style, float x,
                   float y) const {
  SurfaceHandle rendered = render(text, style.size, style.bold);
  if (!rendered) return 0;
  SurfaceHandle surface(SDL_ConvertSurfaceFormat(rendered.get(), SDL_PIXELFORMAT_RGBA32, 0));
  if (!surface) return 0;
  const int w = surface->w, h = surface->h;
  // Dividing by 2.0f keeps the half pixel until rounding: centred on 640, a width of 101 starts at
  // 589.5, rounded to 590.
  const float left = style.align == Align::Left     ? x
                     : style.align == Align::Centre ? x - w / 2.0f
                                                    : x - w;
  const int i0 = static_cast<int>(std::lround(left));
  const int j0 = static_cast<int>(std::lround(y - h / 2.0f));
  const auto* pixels = static_cast<const std::uint8_t*>(surface->pixels);
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) {
      // RGBA32 puts alpha in each pixel's fourth byte, and rows are pitch bytes apart, which may
      // exceed w * 4. The white itself is ignored: alpha alone weights the style's colour.
      const std::uint8_t a = pixels[j * surface->pitch + i * 4 + 3];
      if (a) canvas.blend(i0 + i, j0 + j, style.colour, a / 255.0f);
    }
  return static_cast<float>(w);
}

}  // namespace ritmo
