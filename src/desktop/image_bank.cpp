#include "desktop/image_bank.h"

#include <chrono>
#include <future>

#include "desktop/run_aside.h"
#include "kinds/art.h"
#include "kinds/kinds.h"
#include "look/drawings.h"
#include "look/effect_pictures.h"
#include "look/outlines.h"

namespace ritmo {

TextureHandle texture_of(SDL_Renderer* renderer, const Canvas& canvas, std::string* error) {
  TextureHandle texture(SDL_CreateTexture(
      renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, canvas.width(), canvas.height()));
  if (!texture) {
    *error = std::string("cannot make a texture: ") + SDL_GetError();
    return nullptr;
  }
  const std::vector<std::uint8_t> bytes = canvas.bytes();
  SDL_UpdateTexture(texture.get(), nullptr, bytes.data(), canvas.width() * 4);
  SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
  return texture;
}

bool ImageBank::build(SDL_Renderer* renderer, const Fonts& fonts, std::string* error) {
  const auto began = std::chrono::steady_clock::now();
  // The backgrounds are the largest pictures by far: they are painted on worker threads while
  // the images (whose text needs the font library, which wants one thread) are drawn here.
  std::array<std::future<Canvas>, kBackgroundCount> painted;
  for (int b = 0; b < kBackgroundCount; ++b)
    painted[b] = run_aside([b] { return draw_background(b); });
  const auto count = static_cast<std::size_t>(Image::Count);
  images_.clear();
  images_.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    const auto image = static_cast<Image>(i);
    const ImageArt art = image_art(image);
    ImageTexture& slot = images_[i];
    slot.width = art.width, slot.height = art.height, slot.frames = art.frames;
    Canvas strip(art.width * art.frames, art.height);
    bool visible = false;
    for (int f = 0; f < art.frames; ++f) {
      Canvas frame(art.width, art.height);
      visible = draw_image(image, f, frame, fonts);
      if (!visible) break;
      strip.stamp(frame, f * art.width, 0, 1);
    }
    if (!visible) continue;
    slot.texture = texture_of(renderer, strip, error);
    if (!slot.texture) return false;
    if (!has_contrast_outline(image)) continue;
    slot.outline = texture_of(renderer, outline_strip(strip, art.width, art.frames), error);
    if (!slot.outline) return false;
  }
  for (int b = 0; b < kBackgroundCount; ++b) {
    backgrounds_[b] = texture_of(renderer, painted[b].get(), error);
    if (!backgrounds_[b]) return false;
  }
  puff_ = texture_of(renderer, puff_picture(), error);
  highlight_ = texture_of(renderer, highlight_picture(), error);
  if (!puff_ || !highlight_) return false;
  SDL_SetTextureBlendMode(highlight_.get(), SDL_BLENDMODE_ADD);
  seconds_spent_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  return true;
}

}  // namespace ritmo
