// Every picture of the game as a texture, drawn once at start: the images (each with its frames
// side by side, and its contrast ring if it has one), the four backgrounds, the smoke puff and
// the highlight of a button under the pointer.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "desktop/fonts.h"
#include "desktop/sdl_handles.h"
#include "look/backgrounds.h"
#include "runtime/ids.h"

namespace ritmo {

struct ImageTexture {
  TextureHandle texture;  // empty for an image that is invisible by design
  TextureHandle outline;  // its contrast ring, for the images that have one
  int width = 0, height = 0, frames = 1;
};

class ImageBank {
 public:
  // False, with *error set, when the renderer cannot make a texture.
  bool build(SDL_Renderer* renderer, const Fonts& fonts, std::string* error);

  const ImageTexture& image(ImageId id) const { return images_[id]; }
  std::size_t image_count() const { return images_.size(); }
  SDL_Texture* background(int index) const { return backgrounds_[index].get(); }
  SDL_Texture* puff() const { return puff_.get(); }
  SDL_Texture* button_highlight() const { return highlight_.get(); }
  double seconds_spent() const { return seconds_spent_; }

 private:
  std::vector<ImageTexture> images_;
  std::array<TextureHandle, kBackgroundCount> backgrounds_;
  TextureHandle puff_, highlight_;
  double seconds_spent_ = 0;
};

// Uploads a canvas as a texture with straight alpha blending; null, with *error, on failure.
TextureHandle texture_of(SDL_Renderer* renderer, const Canvas& canvas, std::string* error);

}  // namespace ritmo
