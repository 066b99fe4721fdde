#include "wasm/pictures.h"

#include "kinds/art.h"
#include "kinds/kinds.h"
#include "look/backgrounds.h"
#include "look/drawings.h"
#include "look/effect_pictures.h"
#include "wasm/web_text.h"

namespace ritmo {
namespace {

Picture picture_of(const Canvas& canvas) {
  Picture p;
  p.width = canvas.width(), p.height = canvas.height(), p.visible = true;
  p.rgba = canvas.bytes();
  return p;
}

}  // namespace

Picture paint_image(ImageId image) {
  Picture p;
  if (image >= static_cast<ImageId>(Image::Count)) return p;
  const ImageArt art = image_art(static_cast<Image>(image));
  p.width = art.width, p.height = art.height, p.frames = art.frames;
  Canvas strip(art.width * art.frames, art.height);
  const WebText fonts;
  for (int f = 0; f < art.frames; ++f) {
    Canvas frame(art.width, art.height);
    if (!draw_image(static_cast<Image>(image), f, frame, fonts)) {
      take_text_marks();
      return p;
    }
    strip.stamp(frame, f * art.width, 0, 1);
    for (TextMark& mark : take_text_marks()) {
      mark.x += static_cast<float>(f * art.width);
      p.text.push_back(std::move(mark));
    }
  }
  p.visible = true;
  p.rgba = strip.bytes();
  return p;
}

Picture paint_background(int index) {
  if (index < 0 || index >= kBackgroundCount) return {};
  return picture_of(draw_background(index));
}

Picture paint_front_picture(FrontPicture which) {
  switch (which) {
    case FrontPicture::Puff:
      return picture_of(puff_picture());
    case FrontPicture::ButtonHighlight:
      return picture_of(highlight_picture());
    case FrontPicture::Count:
      break;
  }
  return {};
}

}  // namespace ritmo
