// The drawings by family; each returns false for an image that is not of its family.
#pragma once

#include "kinds/kinds.h"
#include "look/canvas.h"
#include "look/text_writer.h"

namespace ritmo {

bool draw_avatar_image(Image image, int frame, Canvas& canvas);
bool draw_level_image(Image image, Canvas& canvas);
bool draw_trigger_image(Image image, Canvas& canvas);
bool draw_scenery_image(Image image, Canvas& canvas);
bool draw_rhythm_image(Image image, Canvas& canvas);
bool draw_labelled_image(Image image, Canvas& canvas, const TextWriter& fonts);

}  // namespace ritmo
