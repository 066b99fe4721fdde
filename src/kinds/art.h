// Sizes, contact shapes, frame counts and drawing depth of every image and kind: the part of
// the art that the headless core needs. The pictures themselves are drawn by the front end.
#pragma once

#include "kinds/kinds.h"
#include "runtime/ids.h"

namespace ritmo {

struct ImageArt {
  int width, height, frames;
};

struct KindArt {
  ImageArt image;  // the kind's default image
  Box shape;       // relative to the image's top-left
  int depth;       // higher depth is drawn first, further back
};

KindArt kind_art(Kind k);
ImageArt image_art(Image i);

}  // namespace ritmo
