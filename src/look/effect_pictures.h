// The two pictures that are not images of kinds: the smoke puff and the menu button's
// highlight, painted like the rest of the art.
#pragma once

#include "look/canvas.h"

namespace ritmo {

Canvas puff_picture();
Canvas highlight_picture();

}  // namespace ritmo
