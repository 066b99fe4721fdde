/*
 * Draws an image by offering it to one family of drawings after another until one accepts it.
 * Images listed as invisible are turned away first, so they leave the canvas untouched and give
 * false. An image that no family accepts gets a translucent magenta panel with a white cross, and
 * still counts as drawn.
 */
#include "look/drawings.h"

#include "look/drawing_groups.h"
#include "look/drawing_kit.h"

namespace ritmo {
namespace {

// Objects that only tell the level what to do: the player should never see them.
bool invisible_by_design(Image image) {
  switch (image) {
    case Image::change_teleport:
    case Image::O_TURN_LEFT_01:
    case Image::O_TURN_RIGHT_01:
    case Image::O_BOOST_01:
    case Image::dies_mas:
    case Image::veinte_mas:
    case Image::treinta_mas:
    case Image::cuarenta_mas:
    case Image::cincuena_maas:
    case Image::sesenta_mas:
    case Image::setenta_mas:
    case Image::ochentamas:
    case Image::nmoven_ta_mas:
    case Image::cien_mas:
    case Image::reinicio:
    case Image::object181:
    case Image::object185:
    case Image::LIFE_SONG:
    case Image::ESPECTRE_SONG:
    case Image::FADE_SONG:
    case Image::LIFT_SONG:
    case Image::PENTAKILL_SONG:
    case Image::MEGALOVANIA_SONG:
    case Image::ELECTRODINAMIX_SONG:
    case Image::la_otra_xD_del_intro_papu:
      return true;
    // An image left out of this list goes on to the families and, if none knows it, shows up as
    // missing.
    default:
      return false;
  }
}

// An image that no family claims shows up loudly instead of silently missing.
void missing(Canvas& canvas) {
  const float w = static_cast<float>(canvas.width()), h = static_cast<float>(canvas.height());
  canvas.rect(0, 0, w, h, rgb(255, 0, 255, 0.5f));
  canvas.line({0, 0}, {w, h}, 2, ink::kWhite);
  canvas.line({w, 0}, {0, h}, 2, ink::kWhite);
}

}  // namespace

bool draw_image(Image image, int frame, Canvas& canvas, const TextWriter& fonts) {
  if (invisible_by_design(image)) return false;
  // Evaluation stops at the first family that returns true, so an image claimed by two would be
  // drawn by the earlier one alone.
  if (draw_avatar_image(image, frame, canvas) || draw_level_image(image, canvas) ||
      draw_trigger_image(image, canvas) || draw_scenery_image(image, canvas) ||
      draw_rhythm_image(image, canvas) || draw_labelled_image(image, canvas, fonts))
    return true;
  missing(canvas);
  return true;
}

}  // namespace ritmo
