/*
 * Draws text through a cache of textures. draw() looks a line up, renders it on a miss and marks
 * it used; end_frame() drops the unmarked lines and clears the marks for the next frame.
 */
#include "desktop/text_painter.h"

namespace ritmo {

int TextPainter::draw(std::string_view text, const TextLook& look, float x, float y) {
  if (text.empty()) return 0;
  // Holds only what changes the rendered pixels, as in "40b0|HOW TO PLAY"; colour and alignment
  // are applied at each draw, so one texture serves them all.
  std::string key =
      std::to_string(look.size) + (look.bold ? "b" : "r") + std::to_string(look.wrap_width) + "|";
  key += text;
  auto found = cache_.find(key);
  if (found == cache_.end()) {
    Entry entry;
    if (SurfaceHandle surface = fonts_->render(text, look.size, look.bold, look.wrap_width)) {
      entry.texture.reset(SDL_CreateTextureFromSurface(renderer_, surface.get()));
      entry.width = surface->w, entry.height = surface->h;
    }
    // A failed render is kept too, without a texture, so it is not tried again on every frame.
    found = cache_.emplace(std::move(key), std::move(entry)).first;
  }
  Entry& e = found->second;
  e.used = true;
  if (!e.texture) return 0;
  const float left = look.align == Align::Left     ? x
                     : look.align == Align::Centre ? x - e.width / 2.0f
                                                   : x - e.width;
  SDL_SetTextureColorMod(e.texture.get(), look.colour.r, look.colour.g, look.colour.b);
  SDL_SetTextureAlphaMod(e.texture.get(), look.colour.a);
  const SDL_FRect where{left, y, static_cast<float>(e.width), static_cast<float>(e.height)};
  SDL_RenderCopyF(renderer_, e.texture.get(), nullptr, &where);
  return e.height;
}

void TextPainter::end_frame() {
  for (auto it = cache_.begin(); it != cache_.end();) {
    if (!it->second.used) {
      it = cache_.erase(it);
    } else {
      it->second.used = false;
      ++it;
    }
  }
}

}  // namespace ritmo
