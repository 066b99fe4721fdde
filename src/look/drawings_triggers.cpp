// Triggers, portals and start markers. Bands across the view stay translucent: they mark a place
// in the level and must never hide a hazard behind them.
#include "kinds/roles.h"
#include "look/drawing_groups.h"
#include "look/drawing_kit.h"

namespace ritmo {
namespace {

// Paints the signs that mark a change in the level. draw_trigger_image searches three tables, for
// speeds, portals and start markers, then falls back to a switch; the first match wins, so an
// image listed twice would show only its first meaning. Band pictures lay down trigger_band and
// then, apart from the finish, let along_band repeat a small sign at several heights. Portals and
// start markers both ask form_colour for their tint, which keeps the two alike for one form.
struct SpeedMark {
  Image image;
  int chevrons;  // one per step of 7 pixels per frame above the base speed, plus one
  Rgba colour;
};
const SpeedMark kSpeeds[] = {
    {Image::object177, 1, rgb(120, 220, 255)}, {Image::EL_CAMBIO_X1, 2, rgb(120, 255, 150)},
    {Image::object172, 3, rgb(240, 255, 100)}, {Image::object173, 4, rgb(255, 200, 70)},
    {Image::object174, 5, rgb(255, 120, 60)},  {Image::object175, 6, rgb(255, 70, 160)},
};

// One row type serves both tables. For a portal the form picks the tint and the picture inside;
// for a start marker only the tint.
struct FormSign {
  Image image;
  Kind form;
};
const FormSign kPortals[] = {
    {Image::O_NORMALSITO, Kind::NORMAL},
    {Image::object176, Kind::ANTI_NORMAL},
    {Image::object149, role::robot},
    {Image::O_BOLA_GRAVITY, Kind::GRAVITY_READY_1},
    {Image::O_NAVESITA, role::ship},
    {Image::Nave_oca_change, Kind::nave_locasss},
    {Image::navelsita, Kind::Nuve_voladora},
    {Image::O_FLECHITA, role::arrow},
    {Image::object170, role::fast_arrow},
    {Image::O_FLECHITA_ALREVEES_CHANGE_BIEN_CABRON, role::reversed_arrow},
};
// role::ship and Kind::nave_locasss have portals above but no row here.
const FormSign kMarkers[] = {
    {Image::TELEP_NORMAL, Kind::NORMAL},
    {Image::TELEP_ANTINORMAL, Kind::ANTI_NORMAL},
    {Image::TELEP_ROBOT, role::robot},
    {Image::object286, Kind::GRAVITY_READY_1},
    {Image::TELEP__FLECHA, role::arrow},
    {Image::object184, role::fast_arrow},
    {Image::tELEP_FLECHA_ALREVES_XD, role::reversed_arrow},
    {Image::object226, Kind::Nuve_voladora},
};

template <class Row, std::size_t N>
const Row* find(const Row (&table)[N], Image image) {
  // Gives a pointer into the table itself, or null when no row has the image, which is what the
  // callers test.
  for (const Row& row : table)
    if (row.image == image) return &row;
  return nullptr;
}

void speed_band(Canvas& canvas, const SpeedMark& mark) {
  trigger_band(canvas, mark.colour);
  Pen pen(canvas);
  const float step = 5, width = 7;
  // The centre of the first chevron, chosen so that the row is centred on 20. Three chevrons are 2
  // * 5 + 7 = 17 wide, so the first sits at 20 - 8.5 + 3.5 = 15 and the others at 20 and 25.
  const float left = 20 - ((mark.chevrons - 1) * step + width) / 2 + width / 2;
  along_band(canvas, [&](float y) {
    for (int i = 0; i < mark.chevrons; ++i)
      pen.chevron(left + i * step, y, width, 14, 2.5f, 0, with_alpha(mark.colour, 0.6f));
  });
}

void reverse_band(Canvas& canvas) {
  const Rgba colour = rgb(90, 255, 230);
  trigger_band(canvas, colour);
  Pen pen(canvas);
  along_band(canvas, [&](float y) {
    // Two chevrons back to back, each 6 pixels from the middle line and turned opposite ways.
    pen.chevron(14, y, 7, 14, 2.5f, 180, with_alpha(colour, 0.65f));
    pen.chevron(26, y, 7, 14, 2.5f, 0, with_alpha(colour, 0.65f));
  });
}

// A tall frame in the colour of the form it makes, with that form shown small inside.
void portal(Canvas& canvas, Kind form) {
  const Rgba colour = form_colour(form);
  const float x = 6, y = 4, w = 28, h = 112, r = 13;
  // Glow and fill share this distance, so both follow the same rounded outline around (20, 60).
  auto frame = [=](float px, float py) {
    return box_distance(px, py, x + w / 2, y + h / 2, w / 2, h / 2, r);
  };
  canvas.glow(x, y, x + w, y + h, frame, with_alpha(colour, 0.45f), 6);
  canvas.shade(x, y, x + w, y + h, frame, [=](float, float py) {
    // The tint is strongest halfway down: the opacity is 0.10 at both ends, 0.21 a quarter of the
    // way and 0.32 in the middle.
    const float t = (py - y) / h;
    return with_alpha(colour, 0.10f + 0.22f * (1 - std::fabs(2 * t - 1)));
  });
  // The dark frame is wider and goes first, so a dark edge stays visible along the coloured one.
  canvas.rounded_frame(x - 1, y - 1, w + 2, h + 2, r + 1, 7, ink::kOutline);
  canvas.rounded_frame(x, y, w, h, r, 5, colour);
  canvas.rounded_frame(x + 2.5f, y + 2.5f, w - 5, h - 5, r - 2.5f, 1.2f,
                       with_alpha(ink::kWhite, 0.7f));
  Canvas icon(40, 40);
  // The cast relies on a form's Kind having the same number as the Image that shows it.
  draw_avatar_image(static_cast<Image>(form), 0, icon);
  // Shrunk by 2, the 40-pixel icon covers 20 pixels from (10, 50), which centres it on (20, 60),
  // the middle of the frame.
  canvas.stamp(icon, 10, 50, 2);
}

// Corner brackets where the avatar will appear.
void start_marker(Canvas& canvas, Kind form) {
  Pen pen(canvas);
  const Rgba c = with_alpha(form_colour(form), 0.5f);
  const float a = 3, b = 37, l = 9, t = 2.5f;
  for (float sx : {a, b})
    for (float sy : {a, b}) {
      // The arms point inwards from each corner: at (37, 3) they run to x = 28 and to y = 12.
      // Comparing floats with == is exact here because sx and sy are copies of a and b.
      const float dx = sx == a ? l : -l, dy = sy == a ? l : -l;
      pen.line(sx, sy, sx + dx, sy, t, c);
      pen.line(sx, sy, sx, sy + dy, t, c);
    }
  pen.circle(20, 20, 3, c);
}

void picture_sign(Pen& pen, float y, int dots, Rgba colour) {
  pen.rounded_rect(11, y - 8, 18, 13, 2, with_alpha(colour, 0.15f));
  pen.polygon({{13, y + 3}, {18, y - 3}, {22, y + 1}, {24, y - 1}, {27, y + 3}},
              with_alpha(colour, 0.55f));
  // This frame goes to the canvas directly and does not follow the pen's transform, so it fits the
  // shapes around it only while the pen is neither turned nor moved.
  pen.canvas().rounded_frame(11, y - 8, 18, 13, 2, 1.5f, with_alpha(colour, 0.6f));
  // Centres the dots on 20 at steps of 5: four of them fall at 12.5, 17.5, 22.5 and 27.5.
  const float left = 20 - (dots - 1) * 2.5f;
  for (int i = 0; i < dots; ++i) pen.circle(left + i * 5, y + 10, 1.6f, with_alpha(colour, 0.7f));
}

void colour_dots(Pen& pen, float y, float alpha) {
  pen.circle(20, y - 6, 3.5f, rgb(255, 70, 70, alpha));
  pen.circle(26, y, 3.5f, rgb(255, 230, 60, alpha));
  pen.circle(20, y + 6, 3.5f, rgb(70, 140, 255, alpha));
  pen.circle(14, y, 3.5f, rgb(70, 230, 110, alpha));
}

void theme_drop(Pen& pen, float y, Rgba colour) {
  pen.polygon({{20, y - 10}, {26, y + 1}, {14, y + 1}}, with_alpha(colour, 0.75f));
  // The circle is about as wide as the triangle's base where they meet, 6.1 against 6 on each side
  // at y + 1, so the drop has no step in its outline.
  pen.circle(20, y + 2, 6.2f, with_alpha(colour, 0.75f));
}

void finish_band(Canvas& canvas) {
  trigger_band(canvas, ink::kWhite);
  // Rows go on while their top is inside the canvas, so the last may be cut short. Even rows fill
  // the squares at x = 0 and 20, odd rows those at 10 and 30.
  for (int j = 0; j * 10 < canvas.height(); ++j)
    for (int i = 0; i < 4; ++i)
      if ((i + j) % 2 == 0)
        canvas.rect(i * 10.0f, j * 10.0f, 10, 10, with_alpha(ink::kWhite, 0.16f));
}

}  // namespace

bool draw_trigger_image(Image image, Canvas& canvas) {
  if (const SpeedMark* mark = find(kSpeeds, image)) {
    speed_band(canvas, *mark);
    return true;
  }
  if (const FormSign* sign = find(kPortals, image)) {
    portal(canvas, sign->form);
    return true;
  }
  if (const FormSign* sign = find(kMarkers, image)) {
    start_marker(canvas, sign->form);
    return true;
  }
  Pen pen(canvas);
  const Rgba pale = rgb(200, 220, 255);
  // The number of dots is all that tells the four background pictures apart. The band has to be
  // laid before the signs.
  auto background_switch = [&](int dots) {
    trigger_band(canvas, pale);
    along_band(canvas, [&](float y) { picture_sign(pen, y, dots, pale); });
  };
  switch (image) {
    case Image::object178:
      reverse_band(canvas);
      return true;
    case Image::CAMBIAR_BG_01:
      background_switch(1);
      return true;
    case Image::CAMBIAR_A_BG_02:
      background_switch(2);
      return true;
    case Image::CAMBIAR_A_BG_NEGRO:
      background_switch(3);
      return true;
    case Image::BG_ra_color_:
      background_switch(4);
      return true;
    case Image::COLOR_ALEATORIO:
      trigger_band(canvas, pale);
      along_band(canvas, [&](float y) { colour_dots(pen, y, 0.6f); });
      return true;
    case Image::object182:
      // A single set of dots in the middle of a cell, without a band and fainter than the repeated
      // ones.
      colour_dots(pen, 20, 0.35f);
      return true;
    case Image::TEMA_MORADO:
      trigger_band(canvas, rgb(190, 110, 255));
      // The drop's colour repeats the band's, so both have to be changed together.
      along_band(canvas, [&](float y) { theme_drop(pen, y, rgb(190, 110, 255)); });
      return true;
    case Image::object187:
      trigger_band(canvas, rgb(90, 130, 255));
      along_band(canvas, [&](float y) { theme_drop(pen, y, rgb(90, 130, 255)); });
      return true;
    case Image::NEXT_LEVEL_FINAL:
      finish_band(canvas);
      return true;
    default:
      return false;
  }
}

}  // namespace ritmo
