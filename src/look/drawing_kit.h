// Shared tools of the game's drawings: the palette, and a pen that places a drawing made on its
// own small grid anywhere on a canvas, scaled, flipped upside down or turned.
#pragma once

#include <vector>

#include "kinds/kinds.h"
#include "look/canvas.h"

namespace ritmo {

namespace ink {
inline constexpr Rgba kOutline = rgb(16, 14, 30);
inline constexpr Rgba kWhite = rgb(255, 255, 255);
inline constexpr Rgba kDanger = rgb(255, 62, 92);
inline constexpr Rgba kGold = rgb(255, 206, 64);
inline constexpr Rgba kPadUp = rgb(255, 232, 64);
inline constexpr Rgba kPadDown = rgb(255, 96, 206);
inline constexpr Rgba kWallBlue = rgb(64, 140, 255);
inline constexpr Rgba kWallRed = rgb(255, 70, 70);
inline constexpr Rgba kGround = rgb(206, 218, 244);
inline constexpr Rgba kGroundShade = rgb(120, 136, 178);
}  // namespace ink

// Each form of the avatar has its own colour; portals, markers and trails repeat it so that a
// player learns what a portal makes before touching it.
Rgba form_colour(Kind form);

class Pen {
 public:
  explicit Pen(Canvas& canvas) : canvas_(canvas) {}
  // The drawing's grid point (0, 0) lands at (x, y) and one grid unit spans `scale` pixels.
  Pen& place(float x, float y, float scale) {
    ox_ = x, oy_ = y, scale_ = scale;
    return *this;
  }
  // Mirrors the drawing top to bottom within a grid box `height` tall.
  Pen& flipped(float height) {
    flip_ = true, flip_height_ = height;
    return *this;
  }
  // Turns the drawing by `degrees` counterclockwise (as the game measures angles) about the
  // grid point (cx, cy).
  Pen& turned(float degrees, float cx, float cy);

  Point at(float x, float y) const;
  float len(float l) const { return l * scale_; }
  Canvas& canvas() { return canvas_; }

  void polygon(const std::vector<Point>& points, Rgba c);
  void outline(const std::vector<Point>& points, float thickness, Rgba c);
  // A filled polygon with a dark outline just outside it.
  void inked(const std::vector<Point>& points, Rgba fill, float thickness = 2.5f);
  void circle(float x, float y, float r, Rgba c);
  void inked_circle(float x, float y, float r, Rgba fill, float thickness = 2.5f);
  void ring(float x, float y, float r, float thickness, Rgba c);
  void line(float x0, float y0, float x1, float y1, float thickness, Rgba c);
  // Rectangles are turned as polygons; rounded corners are kept only when not turned.
  void rect(float x, float y, float w, float h, Rgba c);
  void rounded_rect(float x, float y, float w, float h, float r, Rgba c);
  void chevron(float cx, float cy, float w, float h, float thickness, float degrees, Rgba c);

 private:
  std::vector<Point> mapped(const std::vector<Point>& points) const;
  Canvas& canvas_;
  float ox_ = 0, oy_ = 0, scale_ = 1;
  bool flip_ = false;
  float flip_height_ = 0;
  float cos_ = 1, sin_ = 0, cx_ = 0, cy_ = 0;
  bool turned_ = false;
};

// The runner's cube, the avatar's first form, on a grid 40 units square: its picture in the
// scene and the game's icon.
void draw_runner_cube(Pen& pen, Rgba colour);

std::vector<Point> star_points(float cx, float cy, float outer, float inner, int points,
                               float start_degrees = 90);
std::vector<Point> regular_polygon(float cx, float cy, float r, int sides,
                                   float start_degrees = 90);

// A faint, full-height band in which the trigger's symbol repeats, so that a trigger reads as
// a place in the level without hiding what lies behind it.
void trigger_band(Canvas& canvas, Rgba tint);
// Calls `symbol(pen_y)` at every place down the band where the symbol is drawn.
template <class Symbol>
void along_band(Canvas& canvas, Symbol symbol) {
  for (float y = 60; y < canvas.height(); y += 160) symbol(y);
}

}  // namespace ritmo
