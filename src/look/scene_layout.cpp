#include "look/scene_layout.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "kinds/kinds.h"
#include "look/backgrounds.h"
#include "look/contrast.h"
#include "look/menu_labels.h"
#include "look/outlines.h"

namespace ritmo {
namespace {

// Backgrounds drift this many pixels per second behind the level.
constexpr double kDriftPerSecond = 45;
// A trail fades out over this distance behind its newest particle.
constexpr double kTrailLength = 420;
constexpr std::array<float, 3> kPuffRadius = {12, 20, 32};

bool is_trail(ImageId image) {
  return image >= id(Image::O_TRAIL_01) && image <= id(Image::O_TRAIL_08);
}

Blit whole(BlitPicture picture, int index, float x, float y, float width, float height) {
  Blit b;
  b.picture = picture, b.index = index;
  b.x = x, b.y = y, b.width = width, b.height = height;
  return b;
}

// The ring of frame `frame` of the sprite's image, which lands as `image` does: around it, as
// much larger as the sprite's scales make the margin, turned, mirrored and faded as it is.
Blit outline_of(const Blit& image, const Sprite& s, const SceneArt::Image& art, int frame,
                Color colour) {
  Blit ring = image;
  ring.picture = BlitPicture::Outline;
  const auto mx = static_cast<float>(kOutlineMargin * std::fabs(s.xscale));
  const auto my = static_cast<float>(kOutlineMargin * std::fabs(s.yscale));
  ring.x -= mx, ring.y -= my;
  ring.width += 2 * mx, ring.height += 2 * my;
  ring.source_width = art.width + 2 * kOutlineMargin;
  ring.source_height = art.height + 2 * kOutlineMargin;
  ring.source_x = frame * ring.source_width;
  ring.r = colour.r, ring.g = colour.g, ring.b = colour.b;
  return ring;
}

void lay_out_background(const RoomLook& look, double seconds, std::vector<Blit>& out) {
  if (look.background_image < 0 || look.background_image >= kBackgroundCount) return;
  if (!background_drifts(look.background_image)) {
    out.push_back(
        whole(BlitPicture::Background, look.background_image, 0, 0, kViewWidth, kViewHeight));
    return;
  }
  const auto offset = static_cast<float>(std::fmod(seconds * kDriftPerSecond, kViewWidth));
  for (float x : {-offset, kViewWidth - offset})
    out.push_back(
        whole(BlitPicture::Background, look.background_image, x, 0, kViewWidth, kViewHeight));
}

void lay_out_puffs(const std::vector<SmokePuff>& puffs, std::vector<Blit>& out) {
  for (const SmokePuff& p : puffs) {
    const float life = static_cast<float>(p.age) / kSmokePuffLifetime;
    const float r = kPuffRadius[static_cast<std::size_t>(p.size)] * (0.7f + 0.8f * life);
    Blit b = whole(BlitPicture::Puff, 0, static_cast<float>(p.x) - r, static_cast<float>(p.y) - r,
                   2 * r, 2 * r);
    b.r = p.color.r, b.g = p.color.g, b.b = p.color.b;
    b.alpha = static_cast<std::uint8_t>(std::clamp(1 - life, 0.0f, 1.0f) * 200);
    out.push_back(b);
  }
}

// The lights over a menu button laid out as `button`: the highlight under the pointer, and the
// keyboard's focus, the same halo in gold, twice over so that it reads as a ring even on the
// button the pointer lights as well.
void lay_out_button_glow(const Blit& button, InstanceId instance, const SceneMoment& moment,
                         const SceneArt& art, std::vector<Blit>& out) {
  const float x = button.x, y = button.y, w = button.width, h = button.height;
  const auto gw = static_cast<float>(art.highlight_width);
  const auto gh = static_cast<float>(art.highlight_height);
  Blit glow = whole(BlitPicture::Highlight, 0, x - (gw - w) / 2, y - (gh - h) / 2 - 2.5f, gw, gh);
  glow.additive = true;
  if (moment.mouse_x >= x && moment.mouse_x < x + w && moment.mouse_y >= y &&
      moment.mouse_y < y + h)
    out.push_back(glow);
  if (instance == kNoInstance || instance != moment.focus) return;
  glow.r = 255, glow.g = 196, glow.b = 40;
  out.push_back(glow);
  out.push_back(glow);
}

void lay_out_sprites(const std::vector<Sprite>& sprites, const SceneMoment& moment,
                     const SceneArt& art, Color outline, std::vector<Blit>& out) {
  // The newest particle of each trail is its rightmost one; older ones fade behind it.
  std::array<double, 8> trail_head;
  trail_head.fill(-1e18);
  for (const Sprite& s : sprites)
    if (is_trail(s.image)) {
      double& head = trail_head[s.image - id(Image::O_TRAIL_01)];
      head = std::max(head, s.x);
    }

  for (const Sprite& s : sprites) {
    if (s.image >= art.images.size()) continue;
    const SceneArt::Image& image = art.images[s.image];
    if (!image.visible || image.frames < 1) continue;
    double alpha = std::clamp(s.alpha, 0.0, 1.0);
    if (is_trail(s.image)) {
      const double behind = trail_head[s.image - id(Image::O_TRAIL_01)] - s.x;
      alpha *= std::clamp(1 - behind / kTrailLength, 0.0, 1.0);
    }
    if (alpha <= 0) continue;
    const auto w = static_cast<float>(image.width * std::fabs(s.xscale));
    const auto h = static_cast<float>(image.height * std::fabs(s.yscale));
    // Negative scales draw the image back from its position, mirrored, as a flip would.
    const float x = static_cast<float>(s.x) - (s.xscale < 0 ? w : 0);
    const float y = static_cast<float>(s.y) - (s.yscale < 0 ? h : 0);
    // Most of a level lies outside the view: its sprites are not handed on only to be clipped
    // away. The circle around the picture holds it at any angle.
    const float reach = std::hypot(w, h) / 2, cx = x + w / 2, cy = y + h / 2;
    if (cx + reach < 0 || cx - reach > kViewWidth || cy + reach < 0 || cy - reach > kViewHeight)
      continue;
    const int frame = ((s.frame % image.frames) + image.frames) % image.frames;
    Blit b = whole(BlitPicture::Image, static_cast<int>(s.image), x, y, w, h);
    b.source_x = frame * image.width;
    b.source_width = image.width, b.source_height = image.height;
    // The game measures angles counterclockwise.
    b.turn = -s.angle;
    b.flip_x = s.mirrored != (s.xscale < 0);
    b.flip_y = s.yscale < 0;
    b.r = s.tint.r, b.g = s.tint.g, b.b = s.tint.b;
    b.alpha = static_cast<std::uint8_t>(std::lround(alpha * 255));
    if (has_contrast_outline(static_cast<Image>(s.image)))
      out.push_back(outline_of(b, s, image, frame, outline));
    out.push_back(b);

    if (is_menu_button(s.image)) lay_out_button_glow(b, s.instance, moment, art, out);
  }
}

}  // namespace

void lay_out_scene(const DrawList& shown, const SceneMoment& moment, const SceneArt& art,
                   SceneLayout& out) {
  out.fill = shown.look.background_color;
  out.blits.clear();
  lay_out_background(shown.look, moment.seconds, out.blits);
  lay_out_puffs(shown.puffs, out.blits);
  const Color outline =
      outline_colour(seen_fill(shown.look.background_color, shown.look.background_image));
  lay_out_sprites(shown.sprites, moment, art, outline, out.blits);
}

}  // namespace ritmo
