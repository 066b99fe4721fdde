/*
 * Paints on canvases and copies their bytes into Picture values. Images and their outlines share
 * one path, which draws each frame on its own canvas and stamps it into a strip; backgrounds and
 * front pictures are single canvases copied as they are. An index out of range gives an empty
 * picture with visible left false.
 */
#include "wasm/pictures.h"

#include <optional>

#include "kinds/art.h"
#include "kinds/kinds.h"
#include "look/backgrounds.h"
#include "look/drawings.h"
#include "look/effect_pictures.h"
#include "look/outlines.h"
#include "wasm/web_text.h"

namespace ritmo {
namespace {

Picture picture_of(const Canvas& canvas) {
  Picture p;
  p.width = canvas.width(), p.height = canvas.height(), p.visible = true;
  p.rgba = canvas.bytes();
  return p;
}

// The image's frames side by side, and the text for the page to write over them; none for an
// image that is invisible by design.
std::optional<Canvas> paint_strip(Image image, const ImageArt& art, std::vector<TextMark>* text) {
  Canvas strip(art.width * art.frames, art.height);
  const WebText fonts;
  for (int f = 0; f < art.frames; ++f) {
    Canvas frame(art.width, art.height);
    if (!draw_image(image, f, frame, fonts)) {
      // Empties the marks collected so far, or the next image painted would take them as its own.
      take_text_marks();
      return std::nullopt;
    }
    strip.stamp(frame, f * art.width, 0, 1);
    for (TextMark& mark : take_text_marks()) {
      // A mark's x counts from its own frame: in the third frame of a 40-wide image, x = 5 becomes
      // 85.
      mark.x += static_cast<float>(f * art.width);
      text->push_back(std::move(mark));
    }
  }
  return strip;
}

}  // namespace

Picture paint_image(ImageId image) {
  Picture p;
  if (image >= static_cast<ImageId>(Image::Count)) return p;
  const ImageArt art = image_art(static_cast<Image>(image));
  p.width = art.width, p.height = art.height, p.frames = art.frames;
  const std::optional<Canvas> strip = paint_strip(static_cast<Image>(image), art, &p.text);
  // The size and frame count stay set even though there are no bytes.
  if (!strip) return p;
  p.visible = true;
  p.rgba = strip->bytes();
  return p;
}

Picture paint_outline(ImageId image) {
  Picture p;
  if (image >= static_cast<ImageId>(Image::Count) ||
      !has_contrast_outline(static_cast<Image>(image)))
    return p;
  const ImageArt art = image_art(static_cast<Image>(image));
  std::vector<TextMark> text;
  const std::optional<Canvas> strip = paint_strip(static_cast<Image>(image), art, &text);
  if (!strip) return p;
  p = picture_of(outline_strip(*strip, art.width, art.frames));
  // picture_of took the whole strip's width, but Picture holds the width of one frame, here with
  // the margin on both sides.
  p.width = art.width + 2 * kOutlineMargin, p.frames = art.frames;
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
