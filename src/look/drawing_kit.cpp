/*
 * Carries drawings made on small grids over to canvas pixels. A pen is placed, flipped or turned
 * first; its drawing calls then pass points through at and lengths through len before the canvas
 * fills the shapes. That setup stays in the pen until it is set again, so it must come before the
 * shapes it is meant for. The free functions build outlines in grid units, pick form colours and
 * tint trigger bands.
 */
#include "look/drawing_kit.h"
#include "kinds/roles.h"

#include <numbers>

namespace ritmo {
namespace {

constexpr float kDegrees = std::numbers::pi_v<float> / 180;

Point turn(Point p, float degrees, Point about) {
  const float c = std::cos(degrees * kDegrees), s = std::sin(degrees * kDegrees);
  const float dx = p.x - about.x, dy = p.y - about.y;
  // With y growing downwards these signs turn counterclockwise on screen: (1, 0) turned 90 degrees
  // about the origin lands on (0, -1), which is up.
  return {about.x + dx * c + dy * s, about.y - dx * s + dy * c};
}

}  // namespace

Rgba form_colour(Kind form) {
  switch (form) {
    case Kind::NORMAL:
      return rgb(255, 190, 20);
    case Kind::ANTI_NORMAL:
      return rgb(255, 84, 172);
    case role::robot:
      return rgb(96, 196, 255);
    case Kind::GRAVITY_READY_1:
      return rgb(64, 226, 120);
    case Kind::GRAVITY_READY_2:
      return rgb(176, 112, 255);
    case role::ship:
      return rgb(0, 226, 226);
    case Kind::nave_locasss:
      return rgb(255, 98, 54);
    case Kind::Nuve_voladora:
      return rgb(226, 236, 255);
    case role::arrow:
      return rgb(168, 255, 60);
    case role::fast_arrow:
      return rgb(255, 150, 28);
    case role::reversed_arrow:
      return rgb(206, 128, 255);
    default:
      return ink::kWhite;
  }
}

Pen& Pen::turned(float degrees, float cx, float cy) {
  cos_ = std::cos(degrees * kDegrees), sin_ = std::sin(degrees * kDegrees);
  cx_ = cx, cy_ = cy;
  // Exactly zero counts as not turned, which lets rounded_rect keep its corners.
  turned_ = degrees != 0;
  return *this;
}

// The flip comes first, then the turn, then scale and offset, so the turn's centre is in grid
// units and its direction is not mirrored. Flipped within 40, scaled by 2 and placed at (100, 0),
// the point (10, 5) becomes (10, 35) and then (120, 70).
Point Pen::at(float x, float y) const {
  if (flip_) y = flip_height_ - y;
  if (turned_) {
    const float dx = x - cx_, dy = y - cy_;
    x = cx_ + dx * cos_ + dy * sin_;
    y = cy_ - dx * sin_ + dy * cos_;
  }
  return {ox_ + x * scale_, oy_ + y * scale_};
}

std::vector<Point> Pen::mapped(const std::vector<Point>& points) const {
  std::vector<Point> out;
  out.reserve(points.size());
  for (const Point& p : points) out.push_back(at(p.x, p.y));
  return out;
}

void Pen::polygon(const std::vector<Point>& points, Rgba c) {
  canvas_.polygon(mapped(points), c);
}

void Pen::outline(const std::vector<Point>& points, float thickness, Rgba c) {
  canvas_.polygon_outline(mapped(points), len(thickness), c);
}

void Pen::inked(const std::vector<Point>& points, Rgba fill, float thickness) {
  const std::vector<Point> m = mapped(points);
  // The stroke is centred on the edge, so it is drawn twice as thick and the fill then covers its
  // inner half. The default 2.5 draws 5 and leaves 2.5 showing outside.
  canvas_.polygon_outline(m, len(thickness) * 2, ink::kOutline);
  canvas_.polygon(m, fill);
}

void Pen::circle(float x, float y, float r, Rgba c) {
  const Point p = at(x, y);
  canvas_.circle(p.x, p.y, len(r), c);
}

void Pen::inked_circle(float x, float y, float r, Rgba fill, float thickness) {
  const Point p = at(x, y);
  canvas_.circle(p.x, p.y, len(r + thickness), ink::kOutline);
  canvas_.circle(p.x, p.y, len(r), fill);
}

void Pen::ring(float x, float y, float r, float thickness, Rgba c) {
  const Point p = at(x, y);
  canvas_.ring(p.x, p.y, len(r), len(thickness), c);
}

void Pen::line(float x0, float y0, float x1, float y1, float thickness, Rgba c) {
  canvas_.line(at(x0, y0), at(x1, y1), len(thickness), c);
}

void Pen::rect(float x, float y, float w, float h, Rgba c) {
  polygon({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}, c);
}

void Pen::rounded_rect(float x, float y, float w, float h, float r, Rgba c) {
  if (turned_) return rect(x, y, w, h, c);
  const Point a = at(x, y), b = at(x + w, y + h);
  // A flip swaps the upper and lower corners, so the top-left is taken from the smaller
  // coordinates and the size from absolute differences.
  canvas_.rounded_rect(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x),
                       std::fabs(b.y - a.y), len(r), c);
}

// Points right at 0 degrees, up at 90 and down at 270, before any flip or turn of the pen itself
// is applied.
void Pen::chevron(float cx, float cy, float w, float h, float thickness, float degrees, Rgba c) {
  const Point centre{cx, cy};
  const Point a = turn({cx - w / 2, cy - h / 2}, degrees, centre);
  const Point tip = turn({cx + w / 2, cy}, degrees, centre);
  const Point b = turn({cx - w / 2, cy + h / 2}, degrees, centre);
  line(a.x, a.y, tip.x, tip.y, thickness, c);
  line(tip.x, tip.y, b.x, b.y, thickness, c);
}

std::vector<Point> star_points(float cx, float cy, float outer, float inner, int points,
                               float start_degrees) {
  std::vector<Point> out;
  // Outer and inner corners alternate at half steps: 8 points give 16 corners, 22.5 degrees apart.
  // The first is an outer one.
  for (int i = 0; i < points * 2; ++i) {
    const float a = (start_degrees + i * 180.0f / points) * kDegrees;
    const float r = i % 2 ? inner : outer;
    out.push_back({cx + r * std::cos(a), cy - r * std::sin(a)});
  }
  return out;
}

std::vector<Point> regular_polygon(float cx, float cy, float r, int sides, float start_degrees) {
  std::vector<Point> out;
  for (int i = 0; i < sides; ++i) {
    // Subtracting the sine below makes 90 degrees point up, so four sides from the default start
    // form a diamond.
    const float a = (start_degrees + i * 360.0f / sides) * kDegrees;
    out.push_back({cx + r * std::cos(a), cy - r * std::sin(a)});
  }
  return out;
}

void trigger_band(Canvas& canvas, Rgba tint) {
  const float w = static_cast<float>(canvas.width()), h = static_cast<float>(canvas.height());
  canvas.shade(
      0, 0, w, h,
      [=](float x, float y) { return box_distance(x, y, w / 2, h / 2, w / 2, h / 2, 0); },
      [=](float x, float) {
        // Brighter towards the edges: the band reads as a pane of glass.
        const float edge = std::fabs(x - w / 2) / (w / 2);
        // The cube keeps the middle faint: opacity is 0.04 at the centre, 0.05 halfway out and
        // 0.12 at the edge.
        return with_alpha(tint, 0.04f + 0.08f * edge * edge * edge);
      });
  canvas.rect(0, 0, 1.5f, h, with_alpha(tint, 0.22f));
  canvas.rect(w - 1.5f, 0, 1.5f, h, with_alpha(tint, 0.22f));
}

}  // namespace ritmo
