/*
 * Paints the backgrounds onto a canvas of the view's size and estimates how each one tints the
 * fill beneath. draw_background picks one of four painters, which share the small coverage, hash
 * and grid-distance helpers and use no random source, so an index gives the same picture each
 * time. seen_fill relies on the fixed averages in background_veil, not on a canvas, so changing a
 * painter means measuring its average again.
 */
#include "look/backgrounds.h"

#include <cstdint>

namespace ritmo {
namespace {

constexpr float kW = kViewWidth, kH = kViewHeight;
const Rgba kBlack = rgb(0, 0, 0);
const Rgba kWhite = rgb(255, 255, 255);

// Coverage of a line of `width` pixels at distance `d` from its middle.
float line_cover(float d, float width) {
  // The extra half pixel softens the edge: at width 2, cover is 1 up to d = 0.5, 0.5 at d = 1 and
  // 0 from d = 1.5.
  return std::clamp(width / 2 + 0.5f - d, 0.0f, 1.0f);
}

std::uint32_t hash(std::uint32_t x, std::uint32_t y) {
  std::uint32_t h = x * 374761393u + y * 668265263u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return h ^ (h >> 16);
}

float unit(std::uint32_t h) {
  return (h & 0xffff) / 65535.0f;
}

// Distance from `v` to the nearest multiple of `period`.
float to_grid(float v, float period) {
  // fmod keeps the sign of v, so v must not be negative. With period 80, v = 70 leaves m = 70 and
  // gives 10.
  const float m = std::fmod(v, period);
  return std::min(m, period - m);
}

void shade_bottom(Canvas& c, float strength) {
  for (int j = 0; j < c.height(); ++j) {
    const float t = j / kH;
    const float a = strength * t * t;
    for (int i = 0; i < c.width(); ++i) c.blend(i, j, kBlack, a);
  }
}

void grid(Canvas& c) {
  // Light from above, dark below: the level seems to run along the floor of a hall.
  for (int j = 0; j < c.height() / 2; ++j) {
    const float t = 1 - j / (kH / 2);
    for (int i = 0; i < c.width(); ++i) c.blend(i, j, kWhite, 0.07f * t * t);
  }
  shade_bottom(c, 0.5f);
  // 720 / 160 truncates to 4, so the extra row fills the last 80 pixels; the 8 columns fit 1280
  // exactly.
  for (int cy = 0; cy < kViewHeight / 160 + 1; ++cy)
    for (int cx = 0; cx < kViewWidth / 160; ++cx) {
      const std::uint32_t h = hash(cx, cy);
      if (h % 3) continue;
      c.rect(cx * 160.0f + 8, cy * 160.0f + 8, 144, 144, with_alpha(kWhite, 0.035f));
    }
  for (int j = 0; j < c.height(); ++j)
    for (int i = 0; i < c.width(); ++i) {
      const float x = i + 0.5f, y = j + 0.5f;
      // Taking the larger cover instead of the sum keeps line crossings from showing brighter than
      // the lines.
      const float cover =
          std::max(line_cover(to_grid(x, 80), 1.5f), line_cover(to_grid(y, 80), 1.5f));
      if (cover > 0) c.blend(i, j, kWhite, 0.08f * cover);
    }
}

void stars(Canvas& c) {
  c.rect(0, 0, kW, kH, with_alpha(kBlack, 0.35f));
  for (int j = 500; j < c.height(); ++j) {
    const float t = (j - 500) / (kH - 500);
    for (int i = 0; i < c.width(); ++i) c.blend(i, j, rgb(200, 220, 255), 0.14f * t * t);
  }
  constexpr int kCell = 32;
  for (int cy = 0; cy < kViewHeight / kCell; ++cy)
    for (int cx = 0; cx < kViewWidth / kCell; ++cx) {
      const std::uint32_t h = hash(cx + 1000, cy);
      // Remainders 0 and 1 of 5 pass, so roughly two cells in five hold a star.
      if (h % 5 > 1) continue;
      // The margin keeps each centre 4 to 28 pixels into its 32-pixel cell.
      const float x = cx * kCell + 4 + unit(h) * (kCell - 8);
      const float y = cy * kCell + 4 + unit(h >> 8) * (kCell - 8);
      // Multiplying two fractions favours small stars; the radius runs from 0.7 to 2.3, and only
      // those above 1.8 get a halo.
      const float r = 0.7f + 1.6f * unit(h >> 4) * unit(h >> 12);
      const float a = 0.3f + 0.6f * unit(h >> 16);
      c.circle(x, y, r, with_alpha(kWhite, a));
      if (r > 1.8f) c.circle(x, y, r * 3, with_alpha(kWhite, 0.06f));
    }
}

void dark_stripes(Canvas& c) {
  c.rect(0, 0, kW, kH, with_alpha(rgb(4, 2, 10), 0.88f));
  for (int j = 0; j < c.height(); ++j)
    for (int i = 0; i < c.width(); ++i) {
      // Pixels with equal i + j share a diagonal. The period 64 divides 1280, so the stripes meet
      // across the left and right edges.
      const float d = to_grid(i + j + 1.0f, 64);
      const float cover = line_cover(d, 14);
      if (cover > 0) c.blend(i, j, kWhite, 0.03f * cover);
    }
  shade_bottom(c, 0.5f);
}

void rays(Canvas& c) {
  // The centre sits below the view at y = 792, so angles stay between 0 and 180 degrees, where the
  // sine of 18 times the angle gives nine bright rays.
  const float cx = kW / 2, cy = kH * 1.1f;
  constexpr int kRays = 18;
  for (int j = 0; j < c.height(); ++j)
    for (int i = 0; i < c.width(); ++i) {
      const float x = i + 0.5f, y = j + 0.5f;
      const float angle = std::atan2(cy - y, x - cx);
      const float s = std::sin(angle * kRays);
      const float dist = std::hypot(x - cx, y - cy);
      const float ray = std::clamp(s * 4, 0.0f, 1.0f);
      // Rays and rings both die out 864 pixels from the centre.
      const float fade = std::clamp(1 - dist / (kH * 1.2f), 0.0f, 1.0f);
      const float rings = line_cover(to_grid(dist, 120), 2);
      c.blend(i, j, kWhite, 0.09f * ray * fade + 0.05f * rings * fade);
    }
  shade_bottom(c, 0.3f);
}

}  // namespace

Canvas draw_background(int index) {
  Canvas canvas(kViewWidth, kViewHeight);
  switch (index) {
    case 0:
      grid(canvas);
      break;
    case 1:
      stars(canvas);
      break;
    case 2:
      dark_stripes(canvas);
      break;
    default:
      rays(canvas);
      break;
  }
  return canvas;
}

bool background_drifts(int index) {
  return index >= 0 && index < 3;
}

Veil background_veil(int index) {
  // The grid and the rays are faint; the starfield dims the fill, the dark stripes nearly hide it.
  constexpr Veil kVeils[kBackgroundCount] = {{rgb(38, 38, 38), 0.19f},
                                             {rgb(9, 10, 11), 0.36f},
                                             {rgb(5, 3, 10), 0.90f},
                                             {rgb(28, 28, 28), 0.11f}};
  // The index is not checked here; seen_fill tests the range before it calls.
  return kVeils[index];
}

Color seen_fill(Color fill, int background_image) {
  if (background_image < 0 || background_image >= kBackgroundCount) return fill;
  const Veil veil = background_veil(background_image);
  auto through = [&](std::uint8_t channel, float veil_channel) {
    // Fill channels run to 255 but veil channels to 1, hence the scaling. A red of 255 under
    // background 2 gives 25.5 + 4.5 = 30.
    const float seen = channel * (1 - veil.cover) + veil_channel * 255 * veil.cover;
    return static_cast<std::uint8_t>(std::lround(seen));
  };
  return {through(fill.r, veil.colour.r), through(fill.g, veil.colour.g),
          through(fill.b, veil.colour.b)};
}

}  // namespace ritmo
