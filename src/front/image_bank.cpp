/*
 * Paints every picture of the game once at start and turns it into textures for the scene
 * renderer. Backgrounds are painted on worker threads, while image strips are drawn and all
 * textures are made on the calling thread. Each image's slot sits at its Image number, so images
 * that draw nothing still take a slot, without a texture.
 */
#include "front/image_bank.h"

#include <chrono>
#include <future>

#include "front/drawings.h"
#include "kinds/art.h"
#include "kinds/kinds.h"

namespace ritmo {
namespace {

constexpr int kPuffSize = 64;
// The button highlight overhangs the button by this much on every side.
constexpr int kHighlightMargin = 6;
constexpr int kButtonWidth = 360, kButtonHeight = 56;

// A white disc that fades outwards, so that the renderer's colour modulation can give it any tint.
// With k falling from 1 at the centre to 0 at the rim, alpha is 1 at the centre and 0.5 * 0.8 =
// 0.4 halfway out.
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

// The canvas is 372 x 68: the button's 360 x 56 with 6 pixels added on each side. The constant
// distance of -1 counts every pixel as inside, which leaves the shading function to decide the
// alpha everywhere.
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
        // The halo falls with the square of the distance: 0.8 at the edge of the body, 0.2 at 3
        // pixels out, nothing from 6 pixels on.
        return rgb(255, 255, 255, 0.8f * k * k);
      });
  return c;
}

}  // namespace

TextureHandle texture_of(SDL_Renderer* renderer, const Canvas& canvas, std::string* error) {
  TextureHandle texture(SDL_CreateTexture(
      renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, canvas.width(), canvas.height()));
  if (!texture) {
    *error = std::string("cannot make a texture: ") + SDL_GetError();
    return nullptr;
  }
  const std::vector<std::uint8_t> bytes = canvas.bytes();
  // Rows are packed at four bytes a pixel, hence the pitch of width * 4.
  SDL_UpdateTexture(texture.get(), nullptr, bytes.data(), canvas.width() * 4);
  SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
  return texture;
}

bool ImageBank::build(SDL_Renderer* renderer, const Fonts& fonts, std::string* error) {
  const auto began = std::chrono::steady_clock::now();
  // The backgrounds are the largest pictures by far: they are painted on worker threads while
  // the images (whose text needs the font library, which wants one thread) are drawn here.
  std::array<std::future<Canvas>, kBackgroundCount> painted;
  // A future from std::async waits in its destructor, so an early return below still waits for the
  // painters to end.
  for (int b = 0; b < kBackgroundCount; ++b)
    painted[b] = std::async(std::launch::async, draw_background, b);
  const auto count = static_cast<std::size_t>(Image::Count);
  images_.clear();
  images_.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    const auto image = static_cast<Image>(i);
    const ImageArt art = image_art(image);
    ImageTexture& slot = images_[i];
    slot.width = art.width, slot.height = art.height, slot.frames = art.frames;
    // Frames lie side by side: four frames of 40 x 40 make a strip of 160 x 40, with frame 2
    // starting at x = 80. The scene renderer cuts them out by the same sum.
    Canvas strip(art.width * art.frames, art.height);
    bool visible = false;
    for (int f = 0; f < art.frames; ++f) {
      Canvas frame(art.width, art.height);
      visible = draw_image(image, f, frame, fonts);
      // One frame that draws nothing leaves the whole image without a texture, and the renderer
      // skips it.
      if (!visible) break;
      strip.stamp(frame, f * art.width, 0, 1);
    }
    if (!visible) continue;
    slot.texture = texture_of(renderer, strip, error);
    if (!slot.texture) return false;
  }
  for (int b = 0; b < kBackgroundCount; ++b) {
    backgrounds_[b] = texture_of(renderer, painted[b].get(), error);
    if (!backgrounds_[b]) return false;
  }
  puff_ = texture_of(renderer, puff_picture(), error);
  highlight_ = texture_of(renderer, highlight_picture(), error);
  if (!puff_ || !highlight_) return false;
  // This has to follow texture_of, which sets ordinary blending; adding makes the highlight only
  // ever brighten the button.
  SDL_SetTextureBlendMode(highlight_.get(), SDL_BLENDMODE_ADD);
  seconds_spent_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  return true;
}

}  // namespace ritmo
