// The game's icon, drawn with its own art: the runner's cube on a tile of night sky.
#pragma once

#include "look/canvas.h"

namespace ritmo {

// A square picture `size` pixels wide, transparent outside the tile's rounded corners.
Canvas draw_icon(int size);

}  // namespace ritmo
