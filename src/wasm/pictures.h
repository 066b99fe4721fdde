// Every picture of the game as RGBA bytes for the page, painted by the desktop's own drawings:
// the images (each with its frames side by side, and its contrast ring if it has one), the four
// backgrounds, the smoke puff and the highlight of a button under the pointer.
#pragma once

#include <cstdint>
#include <vector>

#include "runtime/ids.h"
#include "wasm/web_text.h"

namespace ritmo {

struct Picture {
  int width = 0, height = 0, frames = 1;  // of one frame
  bool visible = false;                   // false for an image that is invisible by design
  std::vector<std::uint8_t> rgba;         // width * frames by height, straight alpha
  std::vector<TextMark> text;             // for the page to write over the bytes
};

Picture paint_image(ImageId image);
// The image's contrast ring (see look/outlines.h); invisible for an image that has none.
Picture paint_outline(ImageId image);
Picture paint_background(int index);

// Pictures of the front end rather than of the rules.
enum class FrontPicture { Puff, ButtonHighlight, Count };
Picture paint_front_picture(FrontPicture which);

}  // namespace ritmo
