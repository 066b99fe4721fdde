/*
 * Opens typefaces on demand and paints text pixel by pixel onto a canvas. Fonts::open has to
 * succeed first, since it stores the paths that get opens from; measuring and writing both go
 * through get and so share its cache.
 */
#include "front/fonts.h"

namespace ritmo {

bool Fonts::open(std::string regular_path, std::string bold_path, std::string* error) {
  for (const std::string* path : {&regular_path, &bold_path}) {
    // The size here serves only the trial opening; both paths are stored only once both files have
    // opened.
    FontHandle font(TTF_OpenFont(path->c_str(), 20));
    if (!font) {
      *error = *path + ": cannot open the font: " + TTF_GetError();
      return false;
    }
  }
  regular_ = std::move(regular_path);
  bold_ = std::move(bold_path);
  return true;
}

TTF_Font* Fonts::get(int size, bool bold) const {
  auto& slot = open_[{size, bold}];
  // A failed opening leaves the slot empty, so the next call for that size tries again.
  if (!slot) slot.reset(TTF_OpenFont((bold ? bold_ : regular_).c_str(), size));
  return slot.get();
}

int text_width(const Fonts& fonts, std::string_view text, int size, bool bold) {
  TTF_Font* font = fonts.get(size, bold);
  int w = 0, h = 0;
  if (!font || TTF_SizeUTF8(font, std::string(text).c_str(), &w, &h) != 0) return 0;
  return w;
}

float write_text(Canvas& canvas, const Fonts& fonts, std::string_view text, const TextStyle& style,
                 float x, float y) {
  TTF_Font* font = fonts.get(style.size, style.bold);
  if (!font || text.empty()) return 0;
  const std::string line(text);
  // The text is rendered white because only its alpha is used, as coverage for style.colour.
  SurfaceHandle rendered(TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{255, 255, 255, 255}));
  if (!rendered) return 0;
  SurfaceHandle surface(SDL_ConvertSurfaceFormat(rendered.get(), SDL_PIXELFORMAT_RGBA32, 0));
  if (!surface) return 0;
  const int w = surface->w, h = surface->h;
  const float left = style.align == Align::Left     ? x
                     : style.align == Align::Centre ? x - w / 2.0f
                                                    : x - w;
  const int i0 = static_cast<int>(std::lround(left));
  // Both corners round to whole pixels: text 101 wide centred on x = 200 starts at 149.5, which
  // becomes 150.
  const int j0 = static_cast<int>(std::lround(y - h / 2.0f));
  const auto* pixels = static_cast<const std::uint8_t*>(surface->pixels);
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) {
      // RGBA32 puts alpha in the fourth byte on any byte order; rows are stepped by pitch because
      // they may be padded.
      const std::uint8_t a = pixels[j * surface->pitch + i * 4 + 3];
      if (a) canvas.blend(i0 + i, j0 + j, style.colour, a / 255.0f);
    }
  return static_cast<float>(w);
}

}  // namespace ritmo
