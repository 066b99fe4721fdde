// A small software painter for the game's art: antialiased shapes drawn from signed distances
// into an RGBA picture, which then becomes a texture once at start.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace ritmo {

// Straight (not premultiplied) colour, each channel 0..1.
struct Rgba {
  float r = 1, g = 1, b = 1, a = 1;
};

constexpr Rgba rgb(int r, int g, int b, float a = 1) {
  return {r / 255.0f, g / 255.0f, b / 255.0f, a};
}
constexpr Rgba with_alpha(Rgba c, float a) {
  return {c.r, c.g, c.b, a};
}
Rgba mix(Rgba a, Rgba b, float t);

struct Point {
  float x, y;
};

class Canvas {
 public:
  Canvas(int width, int height);
  int width() const { return width_; }
  int height() const { return height_; }

  // Composites `colour` over the pixels of [x0, x1) x [y0, y1) where the signed distance `sdf`
  // (negative inside, in pixels) is below zero, with a one-pixel soft edge.
  template <class Sdf>
  void paint(float x0, float y0, float x1, float y1, Sdf sdf, Rgba colour) {
    shade(x0, y0, x1, y1, sdf, [colour](float, float) { return colour; });
  }
  // Same, with a colour that depends on the place (gradients).
  template <class Sdf, class Colour>
  void shade(float x0, float y0, float x1, float y1, Sdf sdf, Colour colour) {
    const int i0 = std::max(0, static_cast<int>(std::floor(x0)) - 1);
    const int j0 = std::max(0, static_cast<int>(std::floor(y0)) - 1);
    const int i1 = std::min(width_, static_cast<int>(std::ceil(x1)) + 1);
    const int j1 = std::min(height_, static_cast<int>(std::ceil(y1)) + 1);
    for (int j = j0; j < j1; ++j)
      for (int i = i0; i < i1; ++i) {
        const float px = i + 0.5f, py = j + 0.5f;
        const float cover = std::clamp(0.5f - sdf(px, py), 0.0f, 1.0f);
        if (cover > 0) blend(i, j, colour(px, py), cover);
      }
  }
  // A soft halo that fades out over `radius` pixels outside the shape.
  template <class Sdf>
  void glow(float x0, float y0, float x1, float y1, Sdf sdf, Rgba colour, float radius) {
    shade(
        x0 - radius, y0 - radius, x1 + radius, y1 + radius,
        [&](float x, float y) {
          const float d = sdf(x, y);
          // Turned into a coverage-like value: 1 inside, falling off to 0 at `radius`.
          const float k = std::clamp(1 - d / radius, 0.0f, 1.0f);
          return 0.5f - k * k;
        },
        [colour](float, float) { return colour; });
  }

  // --- Shapes, each a filled area.
  void rect(float x, float y, float w, float h, Rgba c);
  void rounded_rect(float x, float y, float w, float h, float radius, Rgba c);
  void rounded_frame(float x, float y, float w, float h, float radius, float thickness, Rgba c);
  void circle(float cx, float cy, float r, Rgba c);
  void ring(float cx, float cy, float r, float thickness, Rgba c);
  void polygon(const std::vector<Point>& points, Rgba c);
  void polygon_outline(const std::vector<Point>& points, float thickness, Rgba c);
  void line(Point a, Point b, float thickness, Rgba c);
  void vertical_gradient(float x, float y, float w, float h, Rgba top, Rgba bottom);

  // Composites `source`, shrunk by a whole `factor` (averaging factor x factor pixels), with its
  // top-left at pixel (x, y).
  void stamp(const Canvas& source, int x, int y, int factor);

  // Direct access, for pictures computed pixel by pixel and for text.
  void blend(int i, int j, Rgba c, float cover);
  // 0 outside the canvas.
  float alpha_at(int i, int j) const;
  // RGBA bytes, row by row, straight alpha: what SDL_PIXELFORMAT_RGBA32 expects.
  std::vector<std::uint8_t> bytes() const;

 private:
  int width_, height_;
  std::vector<float> pixels_;  // premultiplied r, g, b, a
};

// Signed distances of the basic shapes.
float box_distance(float px, float py, float cx, float cy, float half_w, float half_h, float r);
float segment_distance(float px, float py, Point a, Point b);
float polygon_distance(float px, float py, const std::vector<Point>& points);

}  // namespace ritmo
