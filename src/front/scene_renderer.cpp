#include "front/scene_renderer.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "front/menu_labels.h"
#include "kinds/kinds.h"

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

bool is_button(ImageId image) {
  return image < kKindCount && button_label(static_cast<Kind>(image)).has_value();
}

}  // namespace

void SceneRenderer::draw(const DrawList& list, const SceneMoment& moment) {
  draw_background(list.look, moment.seconds);
  draw_puffs(list);
  draw_sprites(list, moment);
}

void SceneRenderer::draw_background(const RoomLook& look, double seconds) {
  const Color c = look.background_color;
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, 255);
  const SDL_Rect view{0, 0, kViewWidth, kViewHeight};
  SDL_RenderFillRect(renderer_, &view);
  if (look.background_image < 0 || look.background_image >= kBackgroundCount) return;
  SDL_Texture* texture = bank_->background(look.background_image);
  if (!background_drifts(look.background_image)) {
    SDL_RenderCopy(renderer_, texture, nullptr, &view);
    return;
  }
  const auto offset = static_cast<float>(std::fmod(seconds * kDriftPerSecond, kViewWidth));
  for (float x : {-offset, kViewWidth - offset}) {
    const SDL_FRect where{x, 0, kViewWidth, kViewHeight};
    SDL_RenderCopyF(renderer_, texture, nullptr, &where);
  }
}

void SceneRenderer::draw_puffs(const DrawList& list) {
  SDL_Texture* puff = bank_->puff();
  for (const SmokePuff& p : list.puffs) {
    const float life = static_cast<float>(p.age) / kSmokePuffLifetime;
    const float r = kPuffRadius[static_cast<std::size_t>(p.size)] * (0.7f + 0.8f * life);
    SDL_SetTextureColorMod(puff, p.color.r, p.color.g, p.color.b);
    SDL_SetTextureAlphaMod(puff, static_cast<Uint8>(std::clamp(1 - life, 0.0f, 1.0f) * 200));
    const SDL_FRect where{static_cast<float>(p.x) - r, static_cast<float>(p.y) - r, 2 * r, 2 * r};
    SDL_RenderCopyF(renderer_, puff, nullptr, &where);
  }
}

void SceneRenderer::draw_sprites(const DrawList& list, const SceneMoment& moment) {
  // The newest particle of each trail is its rightmost one; older ones fade behind it.
  std::array<double, 8> trail_head;
  trail_head.fill(-1e18);
  for (const Sprite& s : list.sprites)
    if (is_trail(s.image)) {
      double& head = trail_head[s.image - id(Image::O_TRAIL_01)];
      head = std::max(head, s.x);
    }

  for (const Sprite& s : list.sprites) {
    if (s.image >= bank_->image_count()) continue;
    const ImageTexture& art = bank_->image(s.image);
    if (!art.texture) continue;
    double alpha = std::clamp(s.alpha, 0.0, 1.0);
    if (is_trail(s.image)) {
      const double behind = trail_head[s.image - id(Image::O_TRAIL_01)] - s.x;
      alpha *= std::clamp(1 - behind / kTrailLength, 0.0, 1.0);
    }
    if (alpha <= 0) continue;
    const int frame = ((s.frame % art.frames) + art.frames) % art.frames;
    const SDL_Rect source{frame * art.width, 0, art.width, art.height};
    const auto w = static_cast<float>(art.width * std::fabs(s.xscale));
    const auto h = static_cast<float>(art.height * std::fabs(s.yscale));
    // Negative scales draw the image back from its position, mirrored, as a flip would.
    const float x = static_cast<float>(s.x) - (s.xscale < 0 ? w : 0);
    const float y = static_cast<float>(s.y) - (s.yscale < 0 ? h : 0);
    // Most of a level lies outside the view: its sprites are not handed to SDL only to be
    // clipped away. The circle around the picture holds it at any angle.
    const float reach = std::hypot(w, h) / 2, cx = x + w / 2, cy = y + h / 2;
    if (cx + reach < 0 || cx - reach > kViewWidth || cy + reach < 0 || cy - reach > kViewHeight)
      continue;
    const int flip = ((s.mirrored != (s.xscale < 0)) ? SDL_FLIP_HORIZONTAL : 0) |
                     (s.yscale < 0 ? SDL_FLIP_VERTICAL : 0);
    SDL_Texture* texture = art.texture.get();
    SDL_SetTextureColorMod(texture, s.tint.r, s.tint.g, s.tint.b);
    SDL_SetTextureAlphaMod(texture, static_cast<Uint8>(std::lround(alpha * 255)));
    const SDL_FRect where{x, y, w, h};
    // The game measures angles counterclockwise; SDL turns clockwise.
    SDL_RenderCopyExF(renderer_, texture, &source, &where, -s.angle, nullptr,
                      static_cast<SDL_RendererFlip>(flip));

    if (is_button(s.image) && moment.mouse_x >= x && moment.mouse_x < x + w &&
        moment.mouse_y >= y && moment.mouse_y < y + h) {
      SDL_Texture* glow = bank_->button_highlight();
      int gw = 0, gh = 0;
      SDL_QueryTexture(glow, nullptr, nullptr, &gw, &gh);
      const SDL_FRect around{x - (gw - w) / 2, y - (gh - h) / 2 - 2.5f, static_cast<float>(gw),
                             static_cast<float>(gh)};
      SDL_RenderCopyF(renderer_, glow, nullptr, &around);
    }
  }
}

}  // namespace ritmo
