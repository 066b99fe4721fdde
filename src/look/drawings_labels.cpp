// Pictures with words or counts on them: the menu buttons, the progress display and the counter
// chain's display.
#include <string>

#include "look/drawing_groups.h"
#include "look/drawing_kit.h"
#include "look/menu_labels.h"

namespace ritmo {
namespace {

// Paints pictures that carry a caption or an amount. draw_labelled_image tries three sources in
// turn, a button label, a share of progress and a stage of the chain display; the first that
// answers paints the canvas and returns true, and false means that nothing was drawn. The progress
// and chain pictures both start from panel, which has to run first because the rest lies on top of
// it.
void button(Canvas& canvas, const TextWriter& fonts, const ButtonLabel& label) {
  const float w = static_cast<float>(canvas.width()), h = static_cast<float>(canvas.height());
  // The lowest five rows are kept for the shadow: a canvas 56 high gets a body of 51, and the
  // shadow runs from 5 to 56.
  const float r = 14, body_h = h - 5;
  canvas.rounded_rect(2, 5, w - 4, body_h, r, rgb(0, 0, 0, 0.4f));
  const Rgba top = mix(label.colour, ink::kWhite, 0.25f);
  const Rgba bottom = mix(label.colour, rgb(0, 0, 0), 0.3f);
  // The first function gives the distance to the rounded outline, the second the colour, which
  // goes from top to bottom as y / body_h goes from 0 to 1.
  canvas.shade(
      0, 0, w, body_h,
      [=](float x, float y) { return box_distance(x, y, w / 2, body_h / 2, w / 2, body_h / 2, r); },
      [=](float, float y) { return mix(top, bottom, y / body_h); });
  canvas.rounded_rect(8, 4, w - 16, body_h / 2 - 6, r - 6, with_alpha(ink::kWhite, 0.14f));
  canvas.rounded_frame(0, 0, w, body_h, r, 3, with_alpha(ink::kWhite, 0.85f));
  // Long labels step down in size rather than touch the rim.
  int size = 24;
  while (size > 14 && fonts.width(label.text, size, true) > w - 48) --size;
  // The shadow is written first and two pixels lower, at the same fitted size, so that the white
  // text covers all but its lower edge.
  TextStyle shadow{size, true, rgb(0, 0, 0, 0.45f), Align::Centre};
  write_text(canvas, fonts, label.text, shadow, w / 2, body_h / 2 + 2);
  TextStyle text{size, true, ink::kWhite, Align::Centre};
  write_text(canvas, fonts, label.text, text, w / 2, body_h / 2);
}

void panel(Canvas& canvas) {
  const float w = static_cast<float>(canvas.width()), h = static_cast<float>(canvas.height());
  canvas.rounded_rect(0, 0, w, h, 10, rgb(10, 8, 26, 0.6f));
  canvas.rounded_frame(0, 0, w, h, 10, 2, with_alpha(ink::kWhite, 0.55f));
}

// The share of the level behind the player, in tenths.
void progress(Canvas& canvas, const TextWriter& fonts, int tenths) {
  panel(canvas);
  const float w = static_cast<float>(canvas.width());
  canvas.rounded_rect(8, 29, w - 16, 5, 2.5f, with_alpha(ink::kWhite, 0.2f));
  // No fill is drawn at 0. Since w is a float the division keeps its fraction: a canvas 100 wide
  // with 3 tenths gets a bar of 84 * 3 / 10 = 25.2.
  if (tenths > 0) canvas.rounded_rect(8, 29, (w - 16) * tenths / 10, 5, 2.5f, rgb(120, 255, 150));
  const std::string text = std::to_string(tenths * 10) + "%";
  write_text(canvas, fonts, text, {20, true, ink::kWhite, Align::Centre}, w / 2, 15);
}

void chain_display(Canvas& canvas, int lit) {
  panel(canvas);
  Pen pen(canvas);
  for (int i = 0; i < 5; ++i) {
    // The centres fall at 24, 42, 60, 78 and 96.
    const float x = 24 + i * 18.0f;
    if (i < lit)
      pen.inked(regular_polygon(x, 20, 7.5f, 6), ink::kGold, 1.5f);
    else
      pen.outline(regular_polygon(x, 20, 6.5f, 6), 1.5f, with_alpha(ink::kWhite, 0.4f));
  }
}

// Gives -1 for an image that shows no progress, because 0 is a real share with its own picture.
int progress_tenths(Image image) {
  switch (image) {
    case Image::dies:
      return 1;
    case Image::veinte:
      return 2;
    case Image::treinta:
      return 3;
    case Image::cuarenta:
      return 4;
    case Image::cincuenta:
      return 5;
    case Image::sesenta:
      return 6;
    case Image::setenta:
      return 7;
    case Image::ochenta:
      return 8;
    case Image::sprite239:
      return 9;
    case Image::cien:
      return 10;
    case Image::object242:
      return 0;
    default:
      return -1;
  }
}

}  // namespace

bool draw_labelled_image(Image image, Canvas& canvas, const TextWriter& fonts) {
  const auto index = static_cast<std::size_t>(image);
  // Only numbers below kKindCount are turned into a Kind. One without a label goes on to the tests
  // below.
  if (index < kKindCount)
    if (const std::optional<ButtonLabel> label = button_label(static_cast<Kind>(index))) {
      button(canvas, fonts, *label);
      return true;
    }
  if (const int tenths = progress_tenths(image); tenths >= 0) {
    progress(canvas, fonts, tenths);
    return true;
  }
  switch (image) {
    case Image::object218:
      chain_display(canvas, 0);
      return true;
    // The stages do not follow the numbers in the names: sprite69 has one light and sprite68 has
    // two.
    case Image::sprite69:
      chain_display(canvas, 1);
      return true;
    case Image::sprite68:
      chain_display(canvas, 2);
      return true;
    case Image::sprite70:
      chain_display(canvas, 3);
      return true;
    case Image::sprite71:
      chain_display(canvas, 4);
      return true;
    default:
      return false;
  }
}

}  // namespace ritmo
