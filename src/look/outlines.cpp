#include "look/outlines.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <cmath>

#include "kinds/groups.h"

namespace ritmo {
namespace {

// Glows and haloes are faint: only what is at least half opaque counts as the shape.
constexpr float kSolid = 0.5f;

// The images the avatar takes on besides its forms' own.
constexpr std::array<Image, 9> kPoses = {Image::loca_01,     Image::loca03,    Image::S_PLAYER_05,
                                         Image::S_PLAYER_06, Image::sprite118, Image::sprite119,
                                         Image::sprite218,   Image::sprite219, Image::O_MUERTE_01};

using ImageSet = std::bitset<static_cast<std::size_t>(Image::Count)>;

ImageSet outlined_images() {
  ImageSet set;
  // A kind's default image has the kind's id.
  auto add = [&set](auto k) { set.set(static_cast<std::size_t>(k)); };
  for (Kind k : kForms) add(k);
  for (Image i : kPoses) add(i);
  for (Kind k : kPads) add(k);
  for (Kind k : kHazards) add(k);
  add(kLowSpike);
  add(kAirHazard);
  return set;
}

// How much of the ring covers pixel (i, j) of the enlarged frame whose top-left is `left` pixels
// into the strip: full within the margin of the shape, fading over the pixel beyond.
float ring_cover(const Canvas& strip, int left, int frame_width, int i, int j) {
  const int x = i - kOutlineMargin, y = j - kOutlineMargin;
  const auto inside = [&](int u) { return u >= 0 && u < frame_width; };
  const auto solid = [&](int u, int v) {
    return inside(u) && strip.alpha_at(left + u, v) >= kSolid;
  };
  constexpr int kReach = kOutlineMargin + 1;
  float nearest = kReach;
  for (int dy = -kReach; dy <= kReach; ++dy)
    for (int dx = -kReach; dx <= kReach; ++dx)
      if (solid(x + dx, y + dy))
        nearest = std::min(nearest, std::hypot(static_cast<float>(dx), static_cast<float>(dy)));
  const float cover = std::clamp(kOutlineMargin + 1 - nearest, 0.0f, 1.0f);
  // Nothing under the image itself: a fading sprite must not show its ring through itself.
  const float own = inside(x) ? strip.alpha_at(left + x, y) : 0;
  return cover * (1 - own);
}

}  // namespace

bool has_contrast_outline(Image image) {
  static const ImageSet outlined = outlined_images();
  const auto i = static_cast<std::size_t>(image);
  return i < outlined.size() && outlined[i];
}

Canvas outline_strip(const Canvas& strip, int frame_width, int frames) {
  const int w = frame_width + 2 * kOutlineMargin, h = strip.height() + 2 * kOutlineMargin;
  Canvas rings(w * frames, h);
  const Rgba white = rgb(255, 255, 255);
  for (int f = 0; f < frames; ++f)
    for (int j = 0; j < h; ++j)
      for (int i = 0; i < w; ++i) {
        const float cover = ring_cover(strip, f * frame_width, frame_width, i, j);
        if (cover > 0) rings.blend(f * w + i, j, white, cover);
      }
  return rings;
}

}  // namespace ritmo
