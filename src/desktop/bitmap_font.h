// The game's last resort for text: a 5 x 7 pixel font built into the program, scaled up by
// whole pixels, used when no font file can be opened. It knows digits, capitals (small letters
// are shown as capitals) and the punctuation the game writes; anything else is drawn as a box,
// so that a missing glyph is visible rather than silently dropped.
#pragma once

#include <string_view>

#include "desktop/sdl_handles.h"

namespace ritmo {

// The width of one line at a font size, in pixels.
int bitmap_text_width(std::string_view utf8, int size);

// White text on transparent pixels (SDL_PIXELFORMAT_RGBA32); above 0, `wrap_width` breaks the
// text at spaces into lines no wider than that. Null for empty text or when SDL has no memory.
SurfaceHandle render_bitmap_text(std::string_view utf8, int size, int wrap_width);

}  // namespace ritmo
