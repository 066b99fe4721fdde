// The arrow-key section: receptors in their three states, the note, and the bands that switch
// the section on and off.
#include "look/drawing_groups.h"
#include "look/drawing_kit.h"

namespace ritmo {
namespace {

// Paints the arrows of the key section from one shape. draw_rhythm_image first looks the image up
// in kReceptors, whose row gives the lane and the state, and only then tries the note and the two
// bands. Receptors and bands share lane_colour, lane_degrees and arrow, so a change to a lane
// shows in both.
enum class Lane { Left, Down, Right };
enum class State { Inactive, Ready, Pressed };

struct Receptor {
  Image image;
  Lane lane;
  State state;
};
// The ready row breaks the pattern of the numbers: object164 is Down and object163 is Right. Lane
// and state therefore have to come from the table, not from arithmetic on the image.
constexpr Receptor kReceptors[] = {
    {Image::object156, Lane::Left, State::Inactive},
    {Image::object157, Lane::Down, State::Inactive},
    {Image::object158, Lane::Right, State::Inactive},
    {Image::object162, Lane::Left, State::Ready},
    {Image::object164, Lane::Down, State::Ready},
    {Image::object163, Lane::Right, State::Ready},
    {Image::object165, Lane::Left, State::Pressed},
    {Image::object166, Lane::Down, State::Pressed},
    {Image::object167, Lane::Right, State::Pressed},
};

Rgba lane_colour(Lane lane) {
  switch (lane) {
    case Lane::Left:
      return rgb(255, 92, 206);
    case Lane::Down:
      return rgb(80, 222, 255);
    default:
      return rgb(255, 222, 64);
  }
}

float lane_degrees(Lane lane) {
  // Turns are counted from an arrow that points right, anticlockwise on the screen, which makes
  // 270 down.
  return lane == Lane::Left ? 180.0f : lane == Lane::Down ? 270.0f : 0.0f;
}

// A fat arrow pointing right on a grid of `size`, centred.
std::vector<Point> arrow(float size) {
  // The points are laid out for a size of 64. With a size of 32, k is 0.5 and the tip at (55, 32)
  // moves to (27.5, 16).
  const float k = size / 64;
  std::vector<Point> p = {{10, 24}, {33, 24}, {33, 11}, {55, 32}, {33, 53}, {33, 40}, {10, 40}};
  for (Point& q : p) q = {q.x * k, q.y * k};
  return p;
}

void receptor(Canvas& canvas, const Receptor& r) {
  Pen pen(canvas);
  // The turn has to be set before anything is drawn; (32, 32) is the middle of the 64-pixel
  // picture.
  pen.turned(lane_degrees(r.lane), 32, 32);
  const Rgba colour = lane_colour(r.lane);
  const std::vector<Point> shape = arrow(64);
  switch (r.state) {
    case State::Inactive:
      pen.outline(shape, 3, with_alpha(ink::kWhite, 0.3f));
      return;
    case State::Ready:
      pen.polygon(shape, rgb(10, 8, 24, 0.6f));
      pen.outline(shape, 4, colour);
      return;
    case State::Pressed: {
      std::vector<Point> turned;
      turned.reserve(shape.size());
      // The glow is painted on the canvas, which knows nothing of the pen's turn, so the corners
      // are turned here first. Otherwise the halo would point right in each lane.
      for (const Point& p : shape) turned.push_back(pen.at(p.x, p.y));
      canvas.glow(
          0, 0, 64, 64, [&](float x, float y) { return polygon_distance(x, y, turned); },
          with_alpha(colour, 0.6f), 8);
      pen.polygon(shape, colour);
      pen.outline(shape, 2.5f, ink::kWhite);
      return;
    }
  }
}

void section_band(Canvas& canvas, bool switching_on) {
  const Rgba pale = rgb(220, 200, 255);
  trigger_band(canvas, pale);
  along_band(canvas, [&](float y) {
    for (int i = 0; i < 3; ++i) {
      // Relies on Lane being declared as Left, Down, Right, numbered from 0.
      const Lane lane = static_cast<Lane>(i);
      Pen pen(canvas);
      // At a quarter size each arrow takes 16 pixels, so the three fill y - 24 to y + 24. The
      // pivot stays in the arrow's own units.
      pen.place(6, y - 24 + i * 16.0f, 0.25f).turned(lane_degrees(lane), 32, 32);
      pen.polygon(arrow(64), with_alpha(switching_on ? lane_colour(lane) : pale, 0.6f));
    }
    if (!switching_on) {
      Pen pen(canvas);
      // Drawn after the arrows so that the stroke crosses them out.
      pen.line(8, y - 26, 32, y + 26, 2.5f, with_alpha(pale, 0.6f));
    }
  });
}

}  // namespace

bool draw_rhythm_image(Image image, Canvas& canvas) {
  for (const Receptor& r : kReceptors)
    if (r.image == image) {
      receptor(canvas, r);
      return true;
    }
  Pen pen(canvas);
  switch (image) {
    case Image::object159:
      canvas.glow(
          16, 16, 48, 48, [](float x, float y) { return std::hypot(x - 32, y - 32) - 15; },
          rgb(255, 255, 255, 0.35f), 8);
      pen.inked_circle(32, 32, 15, ink::kWhite, 2.5f);
      pen.ring(32, 32, 10, 3, ink::kGold);
      pen.circle(32, 32, 4, ink::kGold);
      return true;
    case Image::object160:
      section_band(canvas, true);
      return true;
    case Image::object169:
      section_band(canvas, false);
      return true;
    default:
      return false;
  }
}

}  // namespace ritmo
