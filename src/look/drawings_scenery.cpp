// Guides, decorations and effects, the pieces and stages of the counter chain, and the plain
// scenery. Scenery is faint on purpose: it sets the mood and never reads as an obstacle.
#include "look/drawing_groups.h"
#include "look/drawing_kit.h"

namespace ritmo {
namespace {

// Paints guides, effects, the counter chain's pieces and the plain scenery, chosen by image in
// draw_scenery_image. Glows go straight to the canvas while most shapes go through one shared Pen,
// and each glow is painted before the shape it surrounds, or it would lie over it. The stages of
// the chain differ only in the count passed to counter. Most of the plain scenery takes its colour
// from kFaint, so a change here dims or brightens it together.
const Rgba kFaint = with_alpha(ink::kWhite, 0.24f);

// All measures follow r, so one routine serves both the large hit effect (17) and the small spark
// (11). At 17 the glow starts from a circle of about 5.7 and the white star reaches 10.2.
void burst(Canvas& canvas, Pen& pen, float cx, float cy, float r, Rgba colour) {
  canvas.glow(
      cx - r / 2, cy - r / 2, cx + r / 2, cy + r / 2,
      [=](float x, float y) { return std::hypot(x - cx, y - cy) - r / 3; },
      with_alpha(colour, 0.45f), r / 2);
  pen.polygon(star_points(cx, cy, r, r * 0.38f, 4), colour);
  // Turned by 45 degrees, so its four points fall between those of the coloured star.
  pen.polygon(star_points(cx, cy, r * 0.6f, r * 0.25f, 4, 45), with_alpha(ink::kWhite, 0.9f));
}

void blade_halo(Pen& pen) {
  pen.ring(20, 20, 16.5f, 2, with_alpha(ink::kWhite, 0.45f));
  for (int i = 0; i < 6; ++i) {
    // The angle is the whole turn for this tooth, 0 to 300 degrees about the centre, applied to
    // one tooth drawn at the top. The pen stays turned after the loop, so nothing that should be
    // upright may be drawn with it afterwards.
    pen.turned(i * 60.0f, 20, 20);
    pen.polygon({{20, 1}, {27, 4.5f}, {20, 6}}, with_alpha(ink::kWhite, 0.7f));
  }
}

// The counter chain's stage: a ring of five lights, `lit` of them on.
void counter(Canvas& canvas, Pen& pen, int lit) {
  pen.circle(40, 40, 35, rgb(10, 8, 24, 0.55f));
  pen.ring(40, 40, 35, 4, with_alpha(ink::kGold, 0.85f));
  for (int i = 0; i < 5; ++i) {
    // The pentagon is used only for its corners, which give the places of the lights. Its 5 and
    // the loop's 5 have to change together, or the index runs past the corners or leaves some out.
    const Point p = regular_polygon(40, 40, 22, 5)[i];
    // Lights come on in corner order: with `lit` at 3, corners 0, 1 and 2 glow and 3 and 4 stay as
    // rings.
    if (i < lit) {
      canvas.glow(
          p.x - 5, p.y - 5, p.x + 5, p.y + 5,
          [=](float x, float y) { return std::hypot(x - p.x, y - p.y) - 5; },
          with_alpha(ink::kGold, 0.5f), 6);
      pen.circle(p.x, p.y, 6, ink::kGold);
    } else {
      pen.ring(p.x, p.y, 5, 2, with_alpha(ink::kWhite, 0.35f));
    }
  }
  pen.polygon(regular_polygon(40, 40, 8, 6), with_alpha(ink::kGold, 0.4f));
}

void gem(Pen& pen, float cx, float cy, float r) {
  pen.inked(regular_polygon(cx, cy, r, 6), ink::kGold, 2);
  // The facet scales with the gem. At centre 16 and radius 13 it runs from (9.5, 12.1) up to (16,
  // 5.6) and down to (22.5, 12.1).
  pen.polygon({{cx - r * 0.5f, cy - r * 0.3f}, {cx, cy - r * 0.8f}, {cx + r * 0.5f, cy - r * 0.3f}},
              with_alpha(ink::kWhite, 0.8f));
}

void question_mark(Pen& pen, Rgba c) {
  const float t = 3;
  // Each stroke starts where the last one ended, so the hook reads as one line; moving a joint
  // means changing two calls. The dot at 31 leaves a gap below the stem, which ends at 25.
  pen.line(14, 14, 17, 9, t, c);
  pen.line(17, 9, 23, 9, t, c);
  pen.line(23, 9, 26, 13, t, c);
  pen.line(26, 13, 26, 17, t, c);
  pen.line(26, 17, 20, 21, t, c);
  pen.line(20, 21, 20, 25, t, c);
  pen.circle(20, 31, 2.2f, c);
}

}  // namespace

bool draw_scenery_image(Image image, Canvas& canvas) {
  Pen pen(canvas);
  switch (image) {
    case Image::O_GUIA_01:
      pen.outline(regular_polygon(20, 20, 14, 4), 2.5f, with_alpha(ink::kWhite, 0.55f));
      pen.circle(20, 20, 3, with_alpha(ink::kWhite, 0.55f));
      return true;
    case Image::S_GUIA_02:
      // The glow measures its distance from the same diamond that is inked below, so centre,
      // radius and corner count have to be changed in both places.
      canvas.glow(
          6, 6, 34, 34,
          [](float x, float y) { return polygon_distance(x, y, regular_polygon(20, 20, 14, 4)); },
          with_alpha(ink::kGold, 0.5f), 6);
      pen.inked(regular_polygon(20, 20, 14, 4), ink::kGold, 1.5f);
      pen.circle(20, 20, 4, ink::kWhite);
      return true;
    case Image::object154:
      pen.ring(20, 20, 12, 2.5f, with_alpha(ink::kWhite, 0.55f));
      pen.circle(20, 20, 4, with_alpha(ink::kWhite, 0.55f));
      return true;
    case Image::object145:
      pen.outline({{10, 9}, {32, 20}, {10, 31}}, 2.5f, with_alpha(ink::kWhite, 0.55f));
      return true;
    case Image::O_GUIDE_HIT_01:
      burst(canvas, pen, 20, 20, 17, ink::kGold);
      return true;
    case Image::object190:
      blade_halo(pen);
      return true;
    case Image::O_DOBLE_01:
      pen.inked(regular_polygon(20, 20, 15, 4), rgb(140, 240, 255), 2);
      pen.polygon(regular_polygon(20, 20, 7, 4), with_alpha(ink::kWhite, 0.85f));
      return true;
    case Image::O_ECHO_01:
      // The same diamond and colour as O_DOBLE_01, at a tenth of the opacity and without ink.
      pen.polygon(regular_polygon(20, 20, 15, 4), rgb(140, 240, 255, 0.1f));
      return true;
    case Image::object151:
      canvas.glow(
          11, 11, 29, 29, [](float x, float y) { return std::hypot(x - 20, y - 20) - 9; },
          rgb(255, 240, 170, 0.5f), 9);
      pen.circle(20, 20, 9, rgb(255, 244, 200));
      return true;
    case Image::object193:
      pen.line(14, 14, 26, 26, 2, kFaint);
      pen.line(26, 14, 14, 26, 2, kFaint);
      return true;
    case Image::chispa:
      burst(canvas, pen, 20, 20, 11, ink::kGold);
      return true;
    case Image::O_DECO_01:
      gem(pen, 16, 16, 13);
      return true;
    case Image::O_TARGET_02:
      // Names and counts do not match: O_TARGET_02 is the empty stage and O_TARGET_01 has one
      // light. From O_TARGET_03 on, the count is the number less one.
      counter(canvas, pen, 0);
      return true;
    case Image::O_TARGET_01:
      counter(canvas, pen, 1);
      return true;
    case Image::O_TARGET_03:
      counter(canvas, pen, 2);
      return true;
    case Image::O_TARGET_04:
      counter(canvas, pen, 3);
      return true;
    case Image::O_TARGET_05:
      counter(canvas, pen, 4);
      return true;
    case Image::object220:
      // The chain's pictures, this one and the finale are laid out around (40, 40), twice the cell
      // of the other scenery.
      canvas.rounded_frame(6, 6, 68, 68, 10, 2, kFaint);
      pen.outline(star_points(40, 40, 22, 9, 5), 2, kFaint);
      return true;
    case Image::O_FINALE_01:
      canvas.glow(
          20, 20, 60, 60, [](float x, float y) { return std::hypot(x - 40, y - 40) - 16; },
          with_alpha(ink::kGold, 0.5f), 20);
      pen.inked(star_points(40, 40, 34, 14, 5), ink::kGold, 3);
      // The inner star has about half the radii of the gold one, 16 and 7 against 34 and 14, so it
      // reads as a bright core with the same points.
      pen.polygon(star_points(40, 40, 16, 7, 5), with_alpha(ink::kWhite, 0.85f));
      return true;

    case Image::O_ABAJO:
      // 270 degrees points the chevron down.
      pen.chevron(20, 20, 10, 20, 2.5f, 270, kFaint);
      return true;
    case Image::O_DECO_02:
      canvas.rounded_frame(8, 8, 24, 24, 3, 2, kFaint);
      return true;
    case Image::O_DECO_03:
      pen.ring(20, 20, 11, 2, kFaint);
      return true;
    case Image::O_DECO_04:
      pen.outline(regular_polygon(20, 20, 13, 4), 2, kFaint);
      return true;
    case Image::O_DECO_05:
      pen.line(20, 10, 20, 30, 2.5f, kFaint);
      pen.line(10, 20, 30, 20, 2.5f, kFaint);
      return true;
    case Image::deco2_chiqui:
      pen.circle(20, 20, 3, kFaint);
      return true;
    case Image::O_L_COMPLET:
      pen.line(8, 8, 8, 32, 2.5f, kFaint);
      pen.line(8, 32, 32, 32, 2.5f, kFaint);
      return true;
    case Image::lictd:
      // Runs from edge to edge, so that pieces set side by side join into one long line. The
      // upright line below does the same from top to bottom.
      pen.line(0, 20, 40, 20, 2, kFaint);
      return true;
    case Image::lendo:
      pen.line(20, 0, 20, 40, 2, kFaint);
      return true;
    case Image::LNEDOG_RED:
      // Has its own colour and width instead of kFaint, so it does not follow a change to the
      // shared tint.
      pen.line(0, 20, 40, 20, 2.5f, with_alpha(ink::kDanger, 0.4f));
      return true;
    case Image::preguntamen_xd:
      question_mark(pen, with_alpha(ink::kWhite, 0.35f));
      return true;
    case Image::object136:
      pen.outline({{20, 8}, {32, 31}, {8, 31}}, 2, kFaint);
      return true;
    case Image::object152:
      // Nine dots, with centres at 10, 20 and 30 both ways.
      for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) pen.circle(10 + i * 10.0f, 10 + j * 10.0f, 1.8f, kFaint);
      return true;
    case Image::object153:
      pen.line(11, 11, 29, 29, 2.5f, kFaint);
      pen.line(29, 11, 11, 29, 2.5f, kFaint);
      return true;
    case Image::object161:
      pen.outline(regular_polygon(20, 20, 13, 6), 2, kFaint);
      return true;
    case Image::object171:
      // The zigzag is four strokes that share their end points, and it starts and ends at the same
      // height, y = 24.
      pen.line(4, 24, 12, 16, 2, kFaint);
      pen.line(12, 16, 20, 24, 2, kFaint);
      pen.line(20, 24, 28, 16, 2, kFaint);
      pen.line(28, 16, 36, 24, 2, kFaint);
      return true;
    case Image::object186:
      pen.outline(star_points(20, 20, 13, 5.5f, 5), 1.8f, kFaint);
      return true;
    default:
      return false;
  }
}

}  // namespace ritmo
