// What the avatar meets: ground, hazards, walls, pads, the exit and the death traps. Ground and
// the hazards that the themes recolour are drawn light, so that a tint shows in full.
#include "look/drawing_groups.h"
#include "look/drawing_kit.h"

namespace ritmo {
namespace {

// Paints the solid and deadly pieces of a level, mostly on a cell of 40 by 40 pixels.
// draw_level_image makes one Pen, picks a helper by image and passes the colours and sizes that
// tell related pieces apart, so one spike or sawblade routine serves several images. Later calls
// cover earlier ones, so the order inside a helper is part of the picture. An image that is not
// listed gives false and leaves the canvas untouched.
void floor_strip(Canvas& canvas) {
  const float w = static_cast<float>(canvas.width());
  canvas.vertical_gradient(0, 0, w, 40, ink::kGround, ink::kGroundShade);
  // One plate per 40 pixels: the first has its seam at 0 and its frame from 5 to 35, the next its
  // seam at 40. The seams start at y = 5, where the two edge lines drawn below end (3.5 + 1.5).
  for (float x = 0; x < w; x += 40) {
    canvas.rounded_frame(x + 5, 10, 30, 25, 3, 1.5f, with_alpha(ink::kWhite, 0.3f));
    canvas.rect(x, 5, 1.5f, 35, with_alpha(ink::kGroundShade, 0.8f));
  }
  canvas.rect(0, 0, w, 3.5f, ink::kWhite);
  canvas.rect(0, 3.5f, w, 1.5f, ink::kGroundShade);
}

void ground_block(Canvas& canvas) {
  canvas.vertical_gradient(0, 0, 40, 40, ink::kGround, ink::kGroundShade);
  canvas.rounded_frame(0, 0, 40, 40, 2, 3, ink::kWhite);
  canvas.rounded_frame(7, 7, 26, 26, 3, 1.5f, with_alpha(ink::kWhite, 0.35f));
}

// `tip` is the y of the point, so a smaller value makes a taller spike: 4 rises 35.5 pixels above
// the base at 39.5, and 12 rises 27.5.
void spike(Pen& pen, float tip, Rgba edge, Rgba core) {
  const std::vector<Point> outer = {{3, 39.5f}, {20, tip}, {37, 39.5f}};
  pen.outline(outer, 5, edge);
  // The dark fill goes over the outline and hides the part of it that lies inside the triangle.
  pen.polygon(outer, rgb(30, 22, 48));
  // The core starts 45% of the way down from the tip, so it shrinks with the spike: a tip of 4
  // puts it at about 20, a tip of 12 at about 24.4.
  const float core_tip = tip + (39.5f - tip) * 0.45f;
  pen.polygon({{13, 37}, {20, core_tip}, {27, 37}}, core);
}

void sawblade(Pen& pen, Rgba colour, int teeth) {
  // The points reach out to 18.5 and the gaps go in to 13, which keeps the blade inside the 20
  // pixels between centre and cell edge.
  pen.inked(star_points(20, 20, 18.5f, 13, teeth), colour, 2);
  pen.ring(20, 20, 9, 2, rgb(0, 0, 0, 0.3f));
  pen.inked_circle(20, 20, 4, ink::kOutline, 0);
}

void spiked_ball(Pen& pen) {
  pen.inked(star_points(20, 20, 18, 10, 8), rgb(232, 232, 242), 2);
  pen.circle(20, 20, 8, rgb(170, 172, 190));
  pen.circle(17, 17, 2.5f, ink::kWhite);
}

void bomb(Pen& pen) {
  // Fuse, spark and cap come before the ball. The cap reaches down to 13.5 and the ball starts at
  // 11, so the ball covers the joint.
  pen.line(25, 12, 31, 5, 2.5f, ink::kOutline);
  pen.polygon(star_points(32, 4.5f, 5, 2, 5), ink::kGold);
  pen.rect(15, 7.5f, 10, 6, ink::kOutline);
  pen.inked_circle(20, 24, 13, rgb(214, 218, 232), 2.5f);
  pen.circle(15, 19, 3.5f, with_alpha(ink::kWhite, 0.85f));
}

void air_mine(Canvas& canvas, Pen& pen) {
  canvas.glow(
      6, 6, 34, 34, [](float x, float y) { return std::hypot(x - 20, y - 20) - 10; },
      with_alpha(ink::kDanger, 0.35f), 8);
  pen.inked(star_points(20, 20, 17, 7, 4, 45), ink::kDanger, 2);
  // Four points stand 90 degrees apart, so 45 degrees between the two stars puts the small points
  // midway between the large ones.
  pen.inked(star_points(20, 20, 12, 6, 4, 90), rgb(255, 140, 160), 1.5f);
  pen.circle(20, 20, 3.5f, ink::kWhite);
}

void wall(Pen& pen, Rgba colour) {
  pen.rounded_rect(0.5f, 0.5f, 39, 39, 4, ink::kOutline);
  // The plate is darkened by 55% so that the chevrons, in the full colour and a lighter one, stand
  // out on it.
  pen.rounded_rect(3, 3, 34, 34, 3, mix(colour, rgb(0, 0, 0), 0.55f));
  pen.chevron(15, 20, 8, 16, 3.5f, 0, colour);
  pen.chevron(25, 20, 8, 16, 3.5f, 0, mix(colour, ink::kWhite, 0.4f));
}

// The slab stays at the foot of the cell for both pads; only the colour and the chevron's angle
// differ, 90 for the pad in kPadUp and 270 for the one in kPadDown.
void pad(Canvas& canvas, Pen& pen, Rgba colour, float chevron_degrees) {
  canvas.glow(
      4, 31, 36, 38, [](float x, float y) { return box_distance(x, y, 20, 34.5f, 16, 3.5f, 3); },
      with_alpha(colour, 0.5f), 14);
  pen.rounded_rect(1.5f, 29.5f, 37, 9, 4.5f, ink::kOutline);
  pen.rounded_rect(3, 31, 34, 6, 3, colour);
  pen.rect(6, 32, 28, 1.5f, with_alpha(ink::kWhite, 0.7f));
  pen.chevron(20, 18, 7, 14, 3, chevron_degrees, with_alpha(colour, 0.8f));
}

}  // namespace

bool draw_level_image(Image image, Canvas& canvas) {
  // No case turns or moves this pen, so its coordinates are plain canvas pixels and line up with
  // what is painted on the canvas directly.
  Pen pen(canvas);
  switch (image) {
    case Image::O_PISO_01:
    case Image::S_FLOOR_01:
      floor_strip(canvas);
      return true;
    case Image::object206:
      ground_block(canvas);
      return true;
    case Image::O_PICO_02:
      spike(pen, 4, ink::kWhite, ink::kDanger);
      return true;
    case Image::O_PICO_05:
      spike(pen, 12, rgb(255, 156, 40), rgb(255, 156, 40));
      return true;
    case Image::O_PICO_04:
      pen.outline({{6, 39}, {20, 12}, {34, 39}}, 1.5f, with_alpha(ink::kWhite, 0.2f));
      return true;
    case Image::object188:
      sawblade(pen, rgb(236, 236, 246), 12);
      return true;
    case Image::object189:
      spiked_ball(pen);
      return true;
    case Image::object123:
      bomb(pen);
      return true;
    case Image::O_HAZARD_AIR_01:
      air_mine(canvas, pen);
      return true;
    case Image::flecha_azul:
      wall(pen, ink::kWallBlue);
      return true;
    case Image::flecha_roja:
      wall(pen, ink::kWallRed);
      return true;
    case Image::O_SALTO_01:
      pad(canvas, pen, ink::kPadUp, 90);
      return true;
    case Image::OSALTOBAJO_01:
      pad(canvas, pen, ink::kPadDown, 270);
      return true;
    case Image::death_sufle:
      trigger_band(canvas, ink::kWhite);
      along_band(canvas, [&](float y) { pen.ring(20, y, 7, 2, with_alpha(ink::kWhite, 0.3f)); });
      return true;
    case Image::O_MUERTE_02:
      sawblade(pen, ink::kDanger, 14);
      return true;
    case Image::object191:
      pen.ring(20, 20, 14, 2, with_alpha(ink::kDanger, 0.3f));
      return true;
    case Image::object196:
      canvas.glow(
          5, 5, 35, 35, [](float x, float y) { return std::hypot(x - 20, y - 20) - 14; },
          rgb(150, 80, 255, 0.4f), 6);
      // The disc is painted over the glow, which leaves the glow visible only around the rim.
      pen.circle(20, 20, 15, rgb(10, 4, 20));
      pen.ring(20, 20, 14, 3, rgb(150, 80, 255));
      return true;
    default:
      return false;
  }
}

}  // namespace ritmo
