// Text drawn while the game runs (the pause screen, the debug overlay, the information screen):
// each distinct line is rendered once and kept as a texture for as long as it keeps being used.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "desktop/fonts.h"
#include "desktop/sdl_handles.h"

namespace ritmo {

struct TextLook {
  int size = 22;
  bool bold = false;
  SDL_Color colour{255, 255, 255, 255};
  Align align = Align::Left;
  int wrap_width = 0;  // above 0: the text is broken into lines no wider than this
};

class TextPainter {
 public:
  TextPainter(SDL_Renderer* renderer, const Fonts& fonts) : renderer_(renderer), fonts_(&fonts) {}
  // Draws `text` with its top at `y`; `x` is its left edge, middle or right edge by the
  // alignment. Returns the height drawn.
  int draw(std::string_view text, const TextLook& look, float x, float y);
  // Forgets the lines not drawn since the last call; called once per displayed frame.
  void end_frame();

 private:
  struct Entry {
    TextureHandle texture;
    int width = 0, height = 0;
    bool used = true;
  };
  SDL_Renderer* renderer_;
  const Fonts* fonts_;
  std::unordered_map<std::string, Entry> cache_;
};

}  // namespace ritmo
