#include "look/icon.h"

#include "look/drawing_kit.h"

namespace ritmo {
namespace {

// The icon is laid out on a grid 64 units square, whatever its size in pixels.
constexpr float kGrid = 64;
constexpr float kCorner = 12;
constexpr float kFloorY = 48;
// The cube stands a little smaller than the floor is wide, so that it reads at 64 pixels.
constexpr float kCubeUnits = 0.95f;
constexpr Rgba kSkyTop = rgb(58, 40, 132), kSkyBottom = rgb(16, 12, 40);

}  // namespace

Canvas draw_icon(int size) {
  Canvas canvas(size, size);
  const float u = static_cast<float>(size) / kGrid;
  const float half = static_cast<float>(size) / 2;
  const auto tile = [=](float px, float py) {
    return box_distance(px, py, half, half, half - u, half - u, kCorner * u);
  };
  canvas.shade(0, 0, static_cast<float>(size), static_cast<float>(size), tile,
               [=](float, float py) { return mix(kSkyTop, kSkyBottom, py / (kGrid * u)); });
  canvas.rect(5 * u, kFloorY * u, 54 * u, 2.5f * u, ink::kGround);
  canvas.rect(5 * u, (kFloorY + 2.5f) * u, 54 * u, 1.5f * u, ink::kGroundShade);

  const Rgba colour = form_colour(Kind::NORMAL);
  const float cube = 40 * kCubeUnits * u;
  const float left = half - cube / 2, top = kFloorY * u - cube;
  canvas.glow(
      left, top, left + cube, top + cube,
      [=](float px, float py) {
        return box_distance(px, py, left + cube / 2, top + cube / 2, cube / 2, cube / 2, 6 * u);
      },
      with_alpha(colour, 0.35f), 7 * u);
  Pen pen(canvas);
  pen.place(left, top, kCubeUnits * u);
  draw_runner_cube(pen, colour);
  return canvas;
}

}  // namespace ritmo
