// Words that belong to a room rather than to any of its objects: the game's title on the main
// menu and the instructions of the information screen.
#pragma once

#include <string_view>

#include "desktop/image_bank.h"
#include "desktop/text_painter.h"

namespace ritmo {

// Draws over the room's objects; does nothing for rooms without a caption.
void draw_room_caption(std::string_view room, SDL_Renderer* renderer, TextPainter& text,
                       const ImageBank& bank);

}  // namespace ritmo
