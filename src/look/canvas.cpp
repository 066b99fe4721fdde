/*
 * Turns shapes into soft-edged coverage and composites them into a picture of premultiplied
 * floats. Each shape method works out a bounding box and a signed distance function and hands both
 * to paint or shade, which call blend for each pixel that has some coverage. The free distance
 * functions hold the geometry and know nothing of a canvas. Later calls land over earlier ones, so
 * the order of drawing is the order of layers. Straight colour goes in through blend and comes out
 * again through bytes or stamp.
 */
#include "look/canvas.h"

namespace ritmo {

Rgba mix(Rgba a, Rgba b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

Canvas::Canvas(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height * 4, 0) {}

// Source-over on premultiplied pixels: half coverage of opaque white over an empty pixel stores
// 0.5 in all four channels. Pixels off the canvas are dropped here, so stamp needs no clipping of
// its own.
void Canvas::blend(int i, int j, Rgba c, float cover) {
  if (i < 0 || j < 0 || i >= width_ || j >= height_) return;
  float* p = &pixels_[(static_cast<std::size_t>(j) * width_ + i) * 4];
  const float a = c.a * cover;
  p[0] = c.r * a + p[0] * (1 - a);
  p[1] = c.g * a + p[1] * (1 - a);
  p[2] = c.b * a + p[2] * (1 - a);
  p[3] = a + p[3] * (1 - a);
}

float Canvas::alpha_at(int i, int j) const {
  if (i < 0 || j < 0 || i >= width_ || j >= height_) return 0;
  return pixels_[(static_cast<std::size_t>(j) * width_ + i) * 4 + 3];
}

// The shrunk size rounds down: a source 45 wide at factor 4 gives 11 columns and its last column
// is not read. The factor must be at least 1, since it divides.
void Canvas::stamp(const Canvas& source, int x, int y, int factor) {
  const int w = source.width_ / factor, h = source.height_ / factor;
  const float n = static_cast<float>(factor * factor);
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) {
      float sum[4] = {0, 0, 0, 0};
      for (int v = 0; v < factor; ++v)
        for (int u = 0; u < factor; ++u) {
          const float* p =
              &source.pixels_[(static_cast<std::size_t>(j * factor + v) * source.width_ +
                               (i * factor + u)) *
                              4];
          for (int c = 0; c < 4; ++c) sum[c] += p[c];
        }
      // Averaging premultiplied values keeps clear pixels from darkening an edge. One opaque red
      // pixel among four gives alpha 0.25 and red 0.25 / 0.25 = 1, the straight colour that blend
      // expects. Empty blocks are skipped before that division.
      const float a = sum[3] / n;
      if (a <= 0) continue;
      blend(x + i, y + j, {sum[0] / n / a, sum[1] / n / a, sum[2] / n / a, 1}, a);
    }
}

std::vector<std::uint8_t> Canvas::bytes() const {
  std::vector<std::uint8_t> out(pixels_.size());
  for (std::size_t k = 0; k < pixels_.size(); k += 4) {
    const float a = pixels_[k + 3];
    auto byte = [](float v) {
      return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
    };
    // Undoes the premultiplication: a stored 0.25 at alpha 0.5 is 0.5, written as 128. A fully
    // clear pixel has no colour to recover and gets zeros.
    for (int c = 0; c < 3; ++c) out[k + c] = a > 0 ? byte(pixels_[k + c] / a) : 0;
    out[k + 3] = byte(a);
  }
  return out;
}

float box_distance(float px, float py, float cx, float cy, float half_w, float half_h, float r) {
  // Adding r measures from an inner box whose corners are the centres of the rounding; the final
  // subtraction of r grows it back. Without rounding, a point 13 to the side of the centre with
  // half_w 10 gives 3.
  const float qx = std::fabs(px - cx) - half_w + r;
  const float qy = std::fabs(py - cy) - half_h + r;
  const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
  return outside + std::min(std::max(qx, qy), 0.0f) - r;
}

float segment_distance(float px, float py, Point a, Point b) {
  const float ex = b.x - a.x, ey = b.y - a.y;
  const float wx = px - a.x, wy = py - a.y;
  const float len2 = ex * ex + ey * ey;
  // The nearest point is held between the two ends, which makes line caps round. A segment of no
  // length falls back to the distance from a.
  const float t = len2 > 0 ? std::clamp((wx * ex + wy * ey) / len2, 0.0f, 1.0f) : 0.0f;
  return std::hypot(wx - ex * t, wy - ey * t);
}

// Keeps the smallest squared distance to an edge and takes one root at the end. The list must not
// be empty, because the first point seeds the minimum.
float polygon_distance(float px, float py, const std::vector<Point>& v) {
  float d = (px - v[0].x) * (px - v[0].x) + (py - v[0].y) * (py - v[0].y);
  float sign = 1;
  for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
    const float ex = v[j].x - v[i].x, ey = v[j].y - v[i].y;
    const float wx = px - v[i].x, wy = py - v[i].y;
    const float len2 = ex * ex + ey * ey;
    const float t = len2 > 0 ? std::clamp((wx * ex + wy * ey) / len2, 0.0f, 1.0f) : 0.0f;
    const float bx = wx - ex * t, by = wy - ey * t;
    d = std::min(d, bx * bx + by * by);
    // Each edge that a horizontal ray from the point crosses flips the sign, so an odd count means
    // inside. One end is compared with >= and the other with <, so a corner shared by two edges is
    // not counted twice.
    const bool c1 = py >= v[i].y, c2 = py<v[j].y, c3 = ex * wy> ey * wx;
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) sign = -sign;
  }
  return sign * std::sqrt(d);
}

namespace {

struct Bounds {
  float x0, y0, x1, y1;
};

Bounds bounds_of(const std::vector<Point>& points) {
  Bounds b{points[0].x, points[0].y, points[0].x, points[0].y};
  for (const Point& p : points) {
    b.x0 = std::min(b.x0, p.x), b.y0 = std::min(b.y0, p.y);
    b.x1 = std::max(b.x1, p.x), b.y1 = std::max(b.y1, p.y);
  }
  return b;
}

}  // namespace

void Canvas::rect(float x, float y, float w, float h, Rgba c) {
  rounded_rect(x, y, w, h, 0, c);
}

void Canvas::rounded_rect(float x, float y, float w, float h, float radius, Rgba c) {
  const float cx = x + w / 2, cy = y + h / 2;
  paint(
      x, y, x + w, y + h,
      [=](float px, float py) { return box_distance(px, py, cx, cy, w / 2, h / 2, radius); }, c);
}

void Canvas::rounded_frame(float x, float y, float w, float h, float radius, float thickness,
                           Rgba c) {
  const float cx = x + w / 2, cy = y + h / 2, t = thickness / 2;
  // The frame's middle line is inset by half the thickness, so the frame stays inside the box.
  paint(
      x, y, x + w, y + h,
      [=](float px, float py) {
        // The absolute value leaves only points within t of the middle line negative. At thickness
        // 4 that line lies 2 in and the ink spans 0 to 4 from the edge.
        return std::fabs(
                   box_distance(px, py, cx, cy, w / 2 - t, h / 2 - t, std::max(0.0f, radius - t))) -
               t;
      },
      c);
}

void Canvas::circle(float cx, float cy, float r, Rgba c) {
  paint(
      cx - r, cy - r, cx + r, cy + r,
      [=](float px, float py) { return std::hypot(px - cx, py - cy) - r; }, c);
}

void Canvas::ring(float cx, float cy, float r, float thickness, Rgba c) {
  const float t = thickness / 2;
  paint(
      cx - r - t, cy - r - t, cx + r + t, cy + r + t,
      [=](float px, float py) { return std::fabs(std::hypot(px - cx, py - cy) - r) - t; }, c);
}

void Canvas::polygon(const std::vector<Point>& points, Rgba c) {
  const Bounds b = bounds_of(points);
  paint(
      b.x0, b.y0, b.x1, b.y1, [&](float px, float py) { return polygon_distance(px, py, points); },
      c);
}

// The stroke straddles the edge, half inside and half outside, so the painted area grows by t.
// Pen::inked relies on this.
void Canvas::polygon_outline(const std::vector<Point>& points, float thickness, Rgba c) {
  const Bounds b = bounds_of(points);
  const float t = thickness / 2;
  paint(
      b.x0 - t, b.y0 - t, b.x1 + t, b.y1 + t,
      [&](float px, float py) { return std::fabs(polygon_distance(px, py, points)) - t; }, c);
}

void Canvas::line(Point a, Point b, float thickness, Rgba c) {
  const float t = thickness / 2;
  paint(
      std::min(a.x, b.x) - t, std::min(a.y, b.y) - t, std::max(a.x, b.x) + t,
      std::max(a.y, b.y) + t,
      [=](float px, float py) { return segment_distance(px, py, a, b) - t; }, c);
}

void Canvas::vertical_gradient(float x, float y, float w, float h, Rgba top, Rgba bottom) {
  const float cx = x + w / 2, cy = y + h / 2;
  // Pixel centres just outside the box can still get partial cover, so the clamp keeps their
  // colour from running past top or bottom.
  shade(
      x, y, x + w, y + h,
      [=](float px, float py) { return box_distance(px, py, cx, cy, w / 2, h / 2, 0); },
      [=](float, float py) { return mix(top, bottom, std::clamp((py - y) / h, 0.0f, 1.0f)); });
}

}  // namespace ritmo
