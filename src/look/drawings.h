// The picture of every image of the game, drawn into a canvas of the image's own size. The sizes
// and frame counts come from the art table that the headless core shares.
#pragma once

#include "kinds/kinds.h"
#include "look/canvas.h"
#include "look/text_writer.h"

namespace ritmo {

// Draws one animation frame of `image`. False for the images that are invisible by design
// (level cues, music kinds, the level controller): they have no picture at all.
bool draw_image(Image image, int frame, Canvas& canvas, const TextWriter& fonts);

}  // namespace ritmo
