#include "look/effect_pictures.h"

#include <algorithm>
#include <cmath>

namespace ritmo {
namespace {

constexpr int kPuffSize = 64;
// The button highlight overhangs the button by this much on every side.
constexpr int kHighlightMargin = 6;
constexpr int kButtonWidth = 360, kButtonHeight = 56;

}  // namespace

Canvas puff_picture() {
  Canvas c(kPuffSize, kPuffSize);
  const float r = kPuffSize / 2.0f;
  c.shade(
      0, 0, kPuffSize, kPuffSize, [=](float x, float y) { return std::hypot(x - r, y - r) - r; },
      [=](float x, float y) {
        const float k = std::clamp(1 - std::hypot(x - r, y - r) / r, 0.0f, 1.0f);
        return rgb(255, 255, 255, k * (0.6f + 0.4f * k));
      });
  return c;
}

Canvas highlight_picture() {
  const int w = kButtonWidth + 2 * kHighlightMargin, h = kButtonHeight + 2 * kHighlightMargin;
  Canvas c(w, h);
  const float bw = kButtonWidth, bh = kButtonHeight - 5, m = kHighlightMargin;
  auto body = [=](float x, float y) {
    return box_distance(x, y, m + bw / 2, m + bh / 2, bw / 2, bh / 2, 14);
  };
  // A halo around the button and only a touch of light on it, so that its label stays legible.
  c.shade(
      0, 0, static_cast<float>(w), static_cast<float>(h), [](float, float) { return -1.0f; },
      [=](float x, float y) {
        const float d = body(x, y);
        if (d <= 0) return rgb(255, 255, 255, 0.12f);
        const float k = std::clamp(1 - d / m, 0.0f, 1.0f);
        return rgb(255, 255, 255, 0.8f * k * k);
      });
  return c;
}

}  // namespace ritmo
