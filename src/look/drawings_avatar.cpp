// The avatar in each of its forms and poses, the dead avatar, its debris and the trails.
#include "kinds/roles.h"
#include "look/drawing_groups.h"
#include "look/drawing_kit.h"

namespace ritmo {
namespace {

const Rgba kBlack = rgb(0, 0, 0);

// Here t is the share of white: at 0.4 a channel of 100 rises to 162. Alpha is mixed too, so a
// translucent colour also becomes more opaque.
Rgba lighter(Rgba c, float t = 0.4f) {
  return mix(c, ink::kWhite, t);
}
Rgba darker(Rgba c, float t = 0.3f) {
  return mix(c, kBlack, t);
}

// The defaults are the standing pose. The feet lie at 26 + drop + legs, so a crouch has to shorten
// the legs by about as much as it drops the body. A negative drop lifts the body.
struct RobotPose {
  float drop = 0;  // how far the body sinks towards the feet
  float legs = 9;  // leg length
  bool sparks = false;
};

// The robot: a box with a visor on two legs; it crouches on landing and kicks off on a press.
void robot(Pen& pen, Rgba colour, RobotPose pose) {
  // Everything below hangs from these heights. The body is 22 tall in every pose and only the legs
  // change length: standing, it spans 4 to 26 with the feet at 35.
  const float top = 4 + pose.drop, body_bottom = 26 + pose.drop;
  const float feet = body_bottom + pose.legs;
  // The sparks go down first, so the foot pads cover their upper edge and the tips stick out
  // below.
  if (pose.sparks) {
    pen.polygon({{9, feet}, {13, feet + 4}, {17, feet}}, ink::kGold);
    pen.polygon({{23, feet}, {27, feet + 4}, {31, feet}}, ink::kGold);
  }
  // The legs start one unit up inside the body, which is drawn later and hides the join.
  pen.rect(9, body_bottom - 1, 8, pose.legs + 1, ink::kOutline);
  pen.rect(23, body_bottom - 1, 8, pose.legs + 1, ink::kOutline);
  pen.rect(11, body_bottom, 4, pose.legs - 1, darker(colour, 0.35f));
  pen.rect(25, body_bottom, 4, pose.legs - 1, darker(colour, 0.35f));
  pen.rounded_rect(6, feet - 4, 13, 5, 2, ink::kOutline);
  pen.rounded_rect(21, feet - 4, 13, 5, 2, ink::kOutline);
  pen.line(20, top, 20, top - 3, 2, ink::kOutline);
  pen.circle(20, top - 3.5f, 2.2f, ink::kDanger);
  pen.rounded_rect(4, top, 32, body_bottom - top, 5, ink::kOutline);
  pen.rounded_rect(6.5f, top + 2.5f, 27, body_bottom - top - 5, 3, colour);
  pen.rect(8, top + 3.5f, 24, 2.5f, lighter(colour, 0.5f));
  pen.rounded_rect(10, top + 7, 21, 8, 3, ink::kOutline);
  pen.rect(22, top + 9, 7, 4, rgb(120, 255, 240));
}

void gravity_ball(Pen& pen, Rgba colour, float chevron_degrees) {
  pen.inked_circle(20, 20, 16.5f, colour, 2.5f);
  pen.ring(20, 20, 11.5f, 2, lighter(colour, 0.45f));
  pen.circle(13, 12.5f, 3, with_alpha(ink::kWhite, 0.6f));
  // Apart from the colour, the chevron is what tells the two balls apart: 270 points down and 90
  // points up.
  pen.chevron(20, 20, 9, 14, 4, chevron_degrees, ink::kWhite);
}

// The ship carries a little runner in its cockpit.
void ship(Pen& pen, Rgba colour, bool spiky) {
  // The runner comes before the hull, which then covers the bottom of its box. It borrows the
  // cube's colour, so the passenger matches the first form.
  pen.rounded_rect(13, 6, 14, 14, 2.5f, ink::kOutline);
  pen.rounded_rect(15.5f, 8.5f, 9, 9, 1.5f, form_colour(Kind::NORMAL));
  pen.rect(20, 10.5f, 3, 3.5f, ink::kOutline);
  // Drawn before the hull as well, so that the hull overlaps the base of the spike.
  if (spiky) pen.inked({{4, 20}, {2, 9}, {12, 20}}, darker(colour, 0.15f), 2);
  const std::vector<Point> hull = {{2, 30}, {8, 19}, {30, 19}, {38.5f, 26}, {30, 34}, {5, 34}};
  pen.inked(hull, colour, 2.5f);
  pen.line(9, 26.5f, 31, 26.5f, 2.5f, darker(colour, 0.35f));
  pen.rect(10, 21, 18, 2, lighter(colour, 0.5f));
  pen.polygon({{2, 25}, {-1, 27.5f}, {2, 30}}, ink::kGold);
}

void cloud(Pen& pen, Rgba colour) {
  struct Puff {
    float x, y, r;
  };
  constexpr Puff puffs[] = {{12, 24, 9}, {21, 17, 11}, {30, 23, 8.5f}, {20, 27, 9}};
  // All the outlines go down before any fill. In a single pass the dark rim of a later puff would
  // cut across an earlier one; this way the ink survives only around the whole cloud.
  for (const Puff& p : puffs) pen.circle(p.x, p.y, p.r + 2.5f, ink::kOutline);
  for (const Puff& p : puffs) pen.circle(p.x, p.y, p.r, colour);
  pen.circle(17, 12, 3.5f, ink::kWhite);
  pen.circle(18, 23, 2.3f, ink::kOutline);
  pen.circle(26, 23, 2.3f, ink::kOutline);
  pen.circle(14, 28, 2, rgb(255, 150, 190, 0.8f));
  pen.circle(30, 28, 2, rgb(255, 150, 190, 0.8f));
}

enum class Dart { Plain, Fast, Reversed };

// The arrow forms, turned to show where they are heading.
void dart(Pen& pen, Rgba colour, Dart style, float degrees) {
  // Turns about the middle of the 40-unit grid, a positive angle lifting the nose. The pen stays
  // turned afterwards, so each dart needs a fresh pen.
  pen.turned(degrees, 20, 20);
  // The second head trails behind the main one and is drawn first, so the main head lies on top
  // where they meet.
  if (style == Dart::Fast) pen.inked({{4, 13}, {16, 20}, {4, 27}, {7, 20}}, colour, 2);
  pen.inked({{9, 9}, {34, 20}, {9, 31}, {14, 20}}, colour, 2.5f);
  pen.line(15, 20, 29, 20, 2, lighter(colour, 0.55f));
  if (style == Dart::Reversed) pen.inked_circle(17, 20, 3, ink::kWhite, 1.5f);
}

void dead_avatar(Pen& pen) {
  pen.inked(star_points(20, 20, 19, 8, 8, 90), ink::kDanger, 2);
  // Starting at 112.5 instead of 90 shifts this star by half a step, so its tips fall in the
  // notches of the red one. They reach 10 where the notches lie at 8, and so run into the dark
  // outline.
  pen.polygon(star_points(20, 20, 10, 4.5f, 8, 112.5f), ink::kWhite);
}

// Ten pixels square: at the slowest trail speed the particles touch and read as a ribbon.
void trail(Canvas& canvas, Rgba colour) {
  // The halo reaches 3 pixels beyond the square, from 0 to 16, and is painted first so that the
  // solid square covers its middle.
  canvas.glow(
      3, 3, 13, 13, [](float x, float y) { return box_distance(x, y, 8, 8, 5, 5, 2); },
      with_alpha(colour, 0.4f), 3);
  canvas.rounded_rect(3, 3, 10, 10, 2, colour);
  canvas.rect(4.5f, 4.5f, 7, 1.5f, with_alpha(ink::kWhite, 0.55f));
}

Kind trail_form(Image image) {
  switch (image) {
    case Image::O_TRAIL_01:
      return role::ship;
    case Image::O_TRAIL_02:
      return role::arrow;
    case Image::O_TRAIL_03:
      return role::fast_arrow;
    case Image::O_TRAIL_04:
      return Kind::GRAVITY_READY_2;
    case Image::O_TRAIL_05:
      return Kind::nave_locasss;
    case Image::O_TRAIL_06:
      return Kind::Nuve_voladora;
    case Image::O_TRAIL_07:
      return Kind::GRAVITY_READY_1;
    // The one other trail that draw_avatar_image passes in, O_TRAIL_08, takes the default.
    default:
      return role::reversed_arrow;
  }
}

// The body rises as the legs stretch, which puts the feet at 36, 36, 35.5 and 35. The last pose
// equals the standing one, so the landing ends without a jump.
constexpr RobotPose kLanding[] = {
    {5, 5, false}, {3.5f, 6.5f, false}, {1.5f, 8, false}, {0, 9, false}};

}  // namespace

void draw_runner_cube(Pen& pen, Rgba colour) {
  pen.rounded_rect(1.5f, 1.5f, 37, 37, 6, ink::kOutline);
  pen.rounded_rect(4.5f, 4.5f, 31, 31, 3.5f, colour);
  pen.rect(4.5f, 28, 31, 7.5f, darker(colour, 0.18f));
  pen.rect(7, 6.5f, 26, 3, lighter(colour, 0.5f));
  pen.rect(11, 12, 7, 9, ink::kWhite);
  pen.rect(23, 12, 7, 9, ink::kWhite);
  // The pupils sit against the right side of the eyes, so the cube looks the way it runs; a flip
  // leaves that side unchanged.
  pen.rect(14.5f, 14, 3.5f, 5.5f, ink::kOutline);
  pen.rect(26.5f, 14, 3.5f, 5.5f, ink::kOutline);
  pen.line(12, 26, 28, 26, 3, ink::kOutline);
  // Both strokes share the point (28, 26), and their round ends close the corner of the mouth.
  pen.line(28, 26, 30, 23.5f, 3, ink::kOutline);
}

bool draw_avatar_image(Image image, int frame, Canvas& canvas) {
  // One pen per call, so a flip or turn never carries over to another image. It is not placed, so
  // one grid unit is one pixel here.
  Pen pen(canvas);
  auto colour = [](Kind k) { return form_colour(k); };
  switch (image) {
    case Image::NORMAL:
      draw_runner_cube(pen, colour(Kind::NORMAL));
      return true;
    case Image::ANTI_NORMAL:
      // The flip has to be set before drawing. It mirrors within the 40-unit grid, which moves the
      // dark band from 28 to 35.5 up to 4.5 to 12.
      pen.flipped(40);
      draw_runner_cube(pen, colour(Kind::ANTI_NORMAL));
      return true;
    case Image::object148:
      robot(pen, colour(role::robot), {});
      return true;
    case Image::loca_01:
      // Frames wrap round, so frame 5 shows the second pose. The frame must not be negative, as it
      // indexes the table.
      robot(pen, colour(role::robot), kLanding[frame % 4]);
      return true;
    case Image::loca03:
      // The kick-off lifts the body by 3 and stretches the legs to 11, so the feet end at 34, one
      // unit above standing.
      robot(pen, colour(role::robot), {-3, 11, true});
      return true;
    case Image::GRAVITY_READY_1:
      gravity_ball(pen, colour(Kind::GRAVITY_READY_1), 270);
      return true;
    case Image::GRAVITY_READY_2:
      gravity_ball(pen, colour(Kind::GRAVITY_READY_2), 90);
      return true;
    case Image::object48:
      ship(pen, colour(role::ship), false);
      return true;
    case Image::nave_locasss:
      pen.flipped(40);
      ship(pen, colour(Kind::nave_locasss), true);
      return true;
    case Image::Nuve_voladora:
      cloud(pen, colour(Kind::Nuve_voladora));
      return true;
    case Image::object25:
      dart(pen, colour(role::arrow), Dart::Plain, 0);
      return true;
    case Image::S_PLAYER_05:
      dart(pen, colour(role::arrow), Dart::Plain, 40);
      return true;
    case Image::S_PLAYER_06:
      dart(pen, colour(role::arrow), Dart::Plain, -40);
      return true;
    case Image::object168:
      dart(pen, colour(role::fast_arrow), Dart::Fast, 0);
      return true;
    case Image::sprite118:
      dart(pen, colour(role::fast_arrow), Dart::Fast, 45);
      return true;
    case Image::sprite119:
      dart(pen, colour(role::fast_arrow), Dart::Fast, -45);
      return true;
    case Image::object228:
      dart(pen, colour(role::reversed_arrow), Dart::Reversed, 0);
      return true;
    case Image::sprite219:
      dart(pen, colour(role::reversed_arrow), Dart::Reversed, -40);
      return true;
    case Image::sprite218:
      dart(pen, colour(role::reversed_arrow), Dart::Reversed, 40);
      return true;
    case Image::O_MUERTE_01:
      dead_avatar(pen);
      return true;
    case Image::object192:
      // The debris skips the pen and works in canvas pixels: a dark square of 8 with a lighter one
      // inset by 1.5.
      canvas.rect(0, 0, 8, 8, ink::kOutline);
      canvas.rect(1.5f, 1.5f, 5, 5, rgb(255, 170, 90));
      return true;
    case Image::O_TRAIL_01:
    case Image::O_TRAIL_02:
    case Image::O_TRAIL_03:
    case Image::O_TRAIL_04:
    case Image::O_TRAIL_05:
    case Image::O_TRAIL_06:
    case Image::O_TRAIL_07:
    case Image::O_TRAIL_08:
      // The trail asks for a form rather than a colour, so a change in form_colour reaches the
      // avatar and its trail together.
      trail(canvas, colour(trail_form(image)));
      return true;
    default:
      return false;
  }
}

}  // namespace ritmo
